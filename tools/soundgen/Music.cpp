/*
 * Composes and renders looping background tracks from a table of styles. For each style, Render
 * writes melody, accompaniment, bass and drums as events timed in beats, turns each event into
 * sound through an instrument voice and adds it to a Mixer whose buffers last exactly one loop.
 * Mixer::Finish then balances the parts, adds a common reverb and sets the final level.
 * Composition, noisy voices and timing jitter share one Rng per track, so an extra or reordered
 * draw changes what follows in that track but leaves the other tracks alone.
 */
#include "Music.h"

#include "Instruments.h"

namespace SoundGen {
namespace {

enum class Mode { Major, Minor, Dorian };
enum class Lead { Marimba, MusicBox, Vibraphone, Plucked, Square, Flute, Bell };
enum class Comp { GuitarArp, UkuleleStrum, JazzPiano, HarpArp, Skank, FolkPick, Waltz };
enum class Bass { RootFifth, Pizzicato, Walking, Octaves, Long, Waltz };
enum class Drums { KickShaker, LightPop, Brushes, Pulse, Bouncy, Folk, Waltz };

struct TrackStyle {
    const char* name;
    int tonic;            // MIDI note of the key's tonic, melody octave
    Mode mode;
    double bpm;
    // Must suit the patterns chosen below: the Waltz choices of comp, bass and drums are written
    // for three beats, the others for four.
    int beatsPerBar;
    // The number of entries is also the number of bars in the loop: eight chords of four beats at
    // 92 bpm last about 20.9 s.
    std::vector<int> chords;  // scale degree of each bar's chord, 0 = tonic
    // Lets the melody rest on a chord's seventh. The accompaniment does not read it; each pattern
    // decides for itself.
    bool sevenths;
    bool swing;
    double busy;          // 0: long notes and rests, 1: many short notes
    Lead lead;
    Comp comp;
    Bass bass;
    Drums drums;
    double reverb;        // send level
    uint64_t seed;
};

// One per stage: different keys, tempos, metres and voices.
const std::vector<TrackStyle>& Tracks() {
    // Built once and kept until the program ends, so the references that Melody and Mixer hold to
    // a style stay valid.
    static const std::vector<TrackStyle> tracks{
        // Morning shop: bright and easy.
        {"Background1", 72, Mode::Major, 92, 4, {0, 5, 3, 4, 0, 5, 1, 4}, false, false, 0.55,
         Lead::Marimba, Comp::GuitarArp, Bass::RootFifth, Drums::KickShaker, 0.25, 11},
        // Market day: a skipping ukulele.
        {"Background2", 79, Mode::Major, 112, 4, {0, 3, 4, 0, 5, 1, 4, 0, 3, 0, 1, 4}, false, false, 0.6,
         Lead::MusicBox, Comp::UkuleleStrum, Bass::Pizzicato, Drums::LightPop, 0.22, 23},
        // Late café: swung, sevenths, brushes.
        {"Background3", 65, Mode::Major, 84, 4, {0, 5, 1, 4, 2, 5, 1, 4}, true, true, 0.4,
         Lead::Vibraphone, Comp::JazzPiano, Bass::Walking, Drums::Brushes, 0.3, 37},
        // Rune library: minor, a plucked tune over harp arpeggios.
        {"Background4", 69, Mode::Minor, 100, 4, {0, 5, 2, 6, 0, 3, 5, 6, 3, 5, 2, 6}, false, false, 0.45,
         Lead::Plucked, Comp::HarpArp, Bass::Long, Drums::Pulse, 0.4, 41},
        // Busy forge: bouncy square lead.
        {"Background5", 70, Mode::Major, 120, 4, {0, 4, 5, 3, 0, 4, 3, 4, 5, 3, 0, 4}, false, false, 0.7,
         Lead::Square, Comp::Skank, Bass::Octaves, Drums::Bouncy, 0.18, 53},
        // Forest road: dorian flute over picked guitar.
        {"Background6", 76, Mode::Dorian, 90, 4, {0, 3, 0, 6, 2, 3, 6, 0}, false, false, 0.5,
         Lead::Flute, Comp::FolkPick, Bass::Pizzicato, Drums::Folk, 0.3, 67},
        // Starlit waltz: bells and pads in three.
        {"Background7", 75, Mode::Major, 76, 3, {0, 5, 3, 4, 0, 2, 3, 4, 1, 4, 0, 4}, false, false, 0.35,
         Lead::Bell, Comp::Waltz, Bass::Waltz, Drums::Waltz, 0.45, 79},
    };
    return tracks;
}

// Semitones above the tonic for the seven scale degrees. The index must be 0..6, which callers get
// from Mod7.
const int* ScaleOf(Mode m) {
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    static const int dorian[7] = {0, 2, 3, 5, 7, 9, 10};
    return m == Mode::Major ? major : m == Mode::Minor ? minor : dorian;
}

// Plain integer division rounds towards zero and would put degrees just below the tonic in the
// wrong octave. With b = 7, -1 and -7 give -1 and -8 gives -2; b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int Mod7(int d) { return ((d % 7) + 7) % 7; }

int DegreeToMidi(const TrackStyle& s, int degree) {
    // With tonic 72 in major, degree 7 gives 84, and degree -1 gives 72 - 12 + 11 = 71, the note
    // just below the tonic.
    return s.tonic + 12 * FloorDiv(degree, 7) + ScaleOf(s.mode)[Mod7(degree)];
}

bool IsChordTone(int degree, int chordRoot, bool seventh) {
    // Chords are stacked in scale thirds, so their tones lie 0, 2, 4 and perhaps 6 steps above the
    // root in whatever octave. Degree 8 over root 4 gives 4, the chord's fifth.
    const int rel = Mod7(degree - chordRoot);
    return rel == 0 || rel == 2 || rel == 4 || (seventh && rel == 6);
}

struct Note {
    double beat;
    double length;  // beats
    int midi;
    double velocity;
};

// Chord tones of a bar as MIDI notes inside [low, low + 12).
std::vector<int> Voicing(const TrackStyle& s, int chordRoot, int low, bool seventh) {
    // Folding into one octave keeps successive chords close together instead of leaping with their
    // roots. For Background1, root 5 and low 55, the tones 81, 84 and 88 come out as 57, 60 and
    // 64.
    std::vector<int> v;
    for (int k = 0; k < (seventh ? 4 : 3); ++k) {
        int m = DegreeToMidi(s, chordRoot + 2 * k) - 12 * 4;
        while (m < low) m += 12;
        while (m >= low + 12) m -= 12;
        v.push_back(m);
    }
    // Folding can put the tones out of order, and the patterns rely on ascending pitch. v[0] is
    // therefore the lowest note, not always the root: root 0 in the same key gives 55, 60, 64,
    // with the fifth at the bottom.
    std::sort(v.begin(), v.end());
    return v;
}

// Rhythms of one bar in eighths; negative lengths are rests.
using Rhythm = std::vector<int>;

Rhythm PickRhythm(const TrackStyle& s, Rng& rng, bool cadence) {
    // The absolute lengths of each entry must total one bar, 8 eighths in four and 6 in three.
    // Nothing checks this later; a wrong total would leave a gap or run into the next bar.
    static const std::vector<Rhythm> four{{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 2, 2}, {1, 1, 2, 2, 2},
                                          {2, 2, 1, 1, 2}, {3, 3, 2}, {2, 2, 4}, {-2, 2, 2, 2},
                                          {4, 2, 2}, {3, 1, 4}, {6, 2}, {-2, 1, 1, 4}};
    static const std::vector<Rhythm> fourCadence{{2, 2, 4}, {4, 4}, {8}, {2, 6}, {3, 5}};
    static const std::vector<Rhythm> three{{2, 2, 2}, {3, 1, 2}, {2, 1, 1, 2}, {4, 2}, {2, 4}, {-2, 2, 2}};
    static const std::vector<Rhythm> threeCadence{{6}, {2, 4}, {4, 2}};
    const auto& pool = s.beatsPerBar == 3 ? (cadence ? threeCadence : three) : (cadence ? fourCadence : four);
    // The pools run from dense to sparse; busy tracks lean to the front.
    const size_t n = pool.size();
    if (cadence) return pool[static_cast<size_t>(rng.Int(0, static_cast<int>(n) - 1))];
    // An exponent above 1 pulls the draw towards the front. With busy 0.7 it is 1.52, so 0.5
    // becomes about 0.35 and picks index 4 of 12; with busy 0.35 it is 0.96 and the choice is
    // nearly even.
    const double u = std::pow(rng.Uniform(), 0.4 + 1.6 * s.busy);
    // The min keeps the index valid even if u reaches 1.
    return pool[std::min(n - 1, static_cast<size_t>(u * static_cast<double>(n)))];
}

class Melody {
public:
    Melody(const TrackStyle& s, Rng& rng) : s_(s), rng_(rng) {}

    // Works through the chords in phrases of four bars, each closing on a cadence. Position,
    // direction and notes stay in the object, so a second call would append another tune; use a
    // fresh Melody for each.
    std::vector<Note> Compose() {
        const int bars = static_cast<int>(s_.chords.size());
        // Drawn once so that bars can share them: a serves the first and third bars of a phrase
        // and b the second, while c and d take their places in the contrasting phrase. Cadence
        // bars draw their own.
        const Rhythm a = PickRhythm(s_, rng_, false), b = PickRhythm(s_, rng_, false);
        const Rhythm c = PickRhythm(s_, rng_, false), d = PickRhythm(s_, rng_, false);
        // Empty until bar 0 records it. Later bars replay these steps from wherever the tune then
        // stands, so the shape returns at a different height.
        std::vector<int> motif;  // degree steps of the opening bar
        for (int bar = 0; bar < bars; ++bar) {
            const int inPhrase = bar % 4, phrase = bar / 4;
            // Only loops longer than eight bars have a contrast, in bars 4 to 7; the twelve-bar
            // tracks thus return to the opening figure in their last phrase.
            const bool contrast = bars > 8 && phrase == 1;
            const bool last = bar == bars - 1;
            // The last bar counts as a cadence even if the chord list does not fill its final
            // phrase.
            if (inPhrase == 3 || last) {
                Bar(bar, PickRhythm(s_, rng_, true), last ? Ending::Final : Ending::Half, nullptr);
            } else if (inPhrase == 0 || inPhrase == 2) {
                // The opening figure comes back in every phrase but the contrasting one.
                if (!contrast && !motif.empty()) Bar(bar, a, Ending::None, &motif);
                else if (contrast) Bar(bar, c, Ending::None, nullptr);
                else motif = Bar(bar, a, Ending::None, nullptr);
            } else {
                Bar(bar, contrast ? d : b, Ending::None, nullptr);
            }
        }
        return notes_;
    }

private:
    // Half puts the bar's last note on a chord tone; Final puts it on the chord's root.
    enum class Ending { None, Half, Final };

    // Writes one bar; returns the steps between its notes so a later bar can
    // repeat the figure on its own chord.
    std::vector<int> Bar(int bar, const Rhythm& rhythm, Ending ending, const std::vector<int>* figure) {
        const int root = s_.chords[static_cast<size_t>(bar)];
        std::vector<int> steps;
        int unit = 0;
        // Counts sounded notes only, as steps does, so rests do not throw a replayed figure out of
        // line.
        size_t noteIndex = 0;
        for (size_t k = 0; k < rhythm.size(); ++k) {
            const int len = std::abs(rhythm[k]);
            if (rhythm[k] > 0) {
                const bool lastNote = k + 1 == rhythm.size();
                // Strong means the bar's start, its middle when in four, or a note of at least
                // three eighths that begins on a beat. In {3, 1, 4} the notes at 0 and 4 are
                // strong and the one at 3 is weak.
                const bool strong = unit % (s_.beatsPerBar == 3 ? 6 : 4) == 0 || (len >= 3 && unit % 2 == 0);
                const bool final = lastNote && ending == Ending::Final;
                const bool chordTone = strong || (lastNote && ending != Ending::None);
                int next;
                // The closing note ignores the figure and starts its search from the current
                // degree, so it lands on a root nearby.
                if (final) next = cur_;
                else if (figure && noteIndex < figure->size()) next = cur_ + (*figure)[noteIndex];
                else if (chordTone) next = cur_ + dir_ * rng_.Int(1, 2);
                else next = cur_ + dir_ * (rng_.Chance(0.2) ? 2 : 1);
                // Has to come before the chord correction, since moving the note by two degrees
                // afterwards could take it off the chord again.
                next = Bounce(next);
                // Strong beats sit on the chord; the last note of the loop on its root.
                if (final) next = NearestChordTone(next, root, true);
                else if (chordTone && !IsChordTone(next, root, s_.sevenths)) next = NearestChordTone(next, root, false);
                // Stored after all corrections, so a replayed figure follows what was actually
                // written. The first step is measured from the note before the bar.
                steps.push_back(next - cur_);
                const double beat = bar * s_.beatsPerBar + unit * 0.5;
                const double vel = (strong ? 0.85 : 0.7) + rng_.Range(-0.05, 0.05);
                notes_.push_back({beat, len * 0.5, DegreeToMidi(s_, next), vel});
                cur_ = next;
                ++noteIndex;
                // Tunes keep moving one way for a few notes, with a 30 percent chance of turning
                // after each.
                if (rng_.Chance(0.3)) dir_ = -dir_;
            }
            // Rests advance the time as well, which is why this stands outside the test for a
            // sounded note.
            unit += len;
        }
        return steps;
    }


    static constexpr int kLowest = -3, kHighest = 8;

    // Keeps the tune between the fifth below the tonic and the ninth above.
    int Bounce(int degree) {
        // Reverses the direction as well as stepping back, so the next free steps lead away from
        // the limit: from 8, a step to 9 becomes 7 and the tune heads down.
        if (degree > kHighest) { dir_ = -1; return degree - 2; }
        if (degree < kLowest) { dir_ = 1; return degree + 2; }
        return degree;
    }

    // The nearest chord tone (or root) inside the tune's range.
    int NearestChordTone(int target, int root, bool rootOnly) {
        // Searching outwards makes the first match the nearest, and the coin settles ties between
        // up and down. It is tossed in each round, even at distance 0, so the number of random
        // draws depends on how far the search goes.
        for (int dist = 0; dist < 7; ++dist) {
            const bool upFirst = rng_.Chance(0.5);
            for (int sign : {upFirst ? 1 : -1, upFirst ? -1 : 1}) {
                const int d = target + sign * dist;
                if (d < kLowest || d > kHighest) continue;
                // Only the triad is a target here, although Bar accepts a seventh the tune reaches
                // by itself when the style allows it.
                if (rootOnly ? Mod7(d - root) == 0 : IsChordTone(d, root, false)) return d;
            }
        }
        return target;
    }

    const TrackStyle& s_;
    Rng& rng_;
    std::vector<Note> notes_;
    // The tune sets out from the third of the scale; the first note is a step from here.
    int cur_ = 2;
    int dir_ = 1;
};

std::vector<Note> Accompaniment(const TrackStyle& s, Rng& rng) {
    std::vector<Note> out;
    const int bars = static_cast<int>(s.chords.size());
    for (int bar = 0; bar < bars; ++bar) {
        const int root = s.chords[static_cast<size_t>(bar)];
        const double b0 = bar * s.beatsPerBar;
        // Patterns with ringing strings use this to hold their notes to the end of the bar.
        const double barEnd = b0 + s.beatsPerBar;
        switch (s.comp) {
        case Comp::GuitarArp: {
            const auto v = Voicing(s, root, 55, false);
            const int tones[4] = {v[0], v[1], v[2], v[0] + 12};
            // Indexes into tones, where 3 is the lowest note an octave up. Each note rings 0.3
            // beat past the bar, so the first lasts 4.3 beats and the eighth 0.8, and neighbouring
            // chords overlap slightly.
            static const int order[8] = {0, 2, 1, 2, 3, 2, 1, 2};
            for (int i = 0; i < 8; ++i)
                out.push_back({b0 + i * 0.5, barEnd - (b0 + i * 0.5) + 0.3, tones[order[i]], i % 2 ? 0.55 : 0.7});
            break;
        }
        case Comp::UkuleleStrum: {
            const auto v = Voicing(s, root, 60, false);
            static const int hits[6] = {0, 2, 3, 5, 6, 7};
            for (int h = 0; h < 6; ++h) {
                const bool down = hits[h] % 2 == 0;
                const double start = b0 + hits[h] * 0.5;
                // A strum sounds until the next one begins, or to the end of the bar after the
                // last.
                const double next = h + 1 < 6 ? b0 + hits[h + 1] * 0.5 : barEnd;
                for (size_t k = 0; k < v.size() + 1; ++k) {
                    // Down strokes run from low to high and up strokes the other way. The index
                    // one past the chord stands for its lowest note an octave up, giving four
                    // strings, which start 0.025 beat apart, about 13 ms at 112 bpm.
                    const size_t idx = down ? k : v.size() - k;
                    const int midi = idx < v.size() ? v[idx] : v[0] + 12;
                    out.push_back({start + k * 0.025, next - start, midi, down ? 0.6 : 0.42});
                }
            }
            break;
        }
        case Comp::JazzPiano: {
            const auto v = Voicing(s, root, 53, true);
            // The second chord falls on an off-beat eighth, 2.5, which Swung delays in a swung
            // track.
            for (int m : v) {
                out.push_back({b0, 1.4, m, 0.55});
                out.push_back({b0 + 2.5, 1.3, m, 0.45});
            }
            break;
        }
        case Comp::HarpArp: {
            const auto v = Voicing(s, root, 50, false);
            const int tones[8] = {v[0], v[1], v[2], v[0] + 12, v[1] + 12, v[2] + 12, v[0] + 24, v[2] + 12};
            for (int i = 0; i < 8; ++i)
                out.push_back({b0 + i * 0.5, barEnd - (b0 + i * 0.5) + 0.5, tones[i], 0.45 + 0.05 * (i % 3)});
            break;
        }
        case Comp::Skank: {
            const auto v = Voicing(s, root, 62, false);
            // Odd eighths only, so the chords fall between the beats.
            for (int i = 1; i < 8; i += 2)
                for (int m : v) out.push_back({b0 + i * 0.5, 0.25, m, 0.45});
            break;
        }
        case Comp::FolkPick: {
            const auto v = Voicing(s, root, 57, false);
            const int tones[4] = {v[0], v[1], v[2], v[0] + 12};
            static const int order[8] = {0, 3, 1, 2, 0, 3, 1, 2};
            for (int i = 0; i < 8; ++i)
                out.push_back({b0 + i * 0.5, 1.0, tones[order[i]], i % 2 ? 0.45 : 0.55});
            break;
        }
        case Comp::Waltz: {
            const auto v = Voicing(s, root, 58, false);
            // Beats two and three only; the waltz bass takes beat one.
            for (int m : v) {
                out.push_back({b0 + 1, 0.8, m, 0.4});
                out.push_back({b0 + 2, 0.8, m, 0.35});
            }
            break;
        }
        }
        (void)rng;
    }
    return out;
}

// Pad layer for the tracks that want a bed under the harmony.
std::vector<Note> PadChords(const TrackStyle& s) {
    // Chords stop 0.2 beat before the bar ends, and the tail of the Pad voice carries the sound
    // across the change.
    std::vector<Note> out;
    for (size_t bar = 0; bar < s.chords.size(); ++bar)
        for (int m : Voicing(s, s.chords[bar], 57, false))
            out.push_back({static_cast<double>(bar * s.beatsPerBar), s.beatsPerBar - 0.2, m, 0.5});
    return out;
}

std::vector<Note> BassLine(const TrackStyle& s, Rng& rng) {
    std::vector<Note> out;
    const int bars = static_cast<int>(s.chords.size());
    const auto bassNote = [&](int degree) {
        // Folds the bass into MIDI 36 to 47, so it stays in one low octave whatever the key or
        // chord.
        int m = DegreeToMidi(s, degree) - 36;
        while (m < 36) m += 12;
        while (m >= 48) m -= 12;
        return m;
    };
    for (int bar = 0; bar < bars; ++bar) {
        const int root = s.chords[static_cast<size_t>(bar)];
        // The last bar looks ahead to the first chord, so its lead-in notes also fit when the loop
        // starts over.
        const int nextRoot = s.chords[static_cast<size_t>((bar + 1) % bars)];
        const double b0 = bar * s.beatsPerBar;
        // Each note is folded separately, so the fifth can lie below the root: in Background1,
        // root 4 gives 43 and its fifth 38.
        const int r = bassNote(root), fifth = bassNote(root + 4);
        switch (s.bass) {
        case Bass::RootFifth:
            out.push_back({b0, 1.5, r, 0.85});
            out.push_back({b0 + 2, 1.0, fifth, 0.7});
            // A pickup every second bar, a scale step above or below the coming root.
            if (bar % 2 == 1) out.push_back({b0 + 3.5, 0.45, bassNote(nextRoot + (rng.Chance(0.5) ? 1 : -1)), 0.6});
            break;
        case Bass::Pizzicato:
            out.push_back({b0, 1.0, r, 0.9});
            out.push_back({b0 + 2, 1.0, fifth, 0.75});
            if (bar % 4 == 3) out.push_back({b0 + 3, 0.9, bassNote(root + 2), 0.7});
            break;
        case Bass::Walking: {
            const int target = bassNote(nextRoot);
            // A semitone from the next root, so unlike the RootFifth pickup it may leave the
            // scale, and it is not folded again: it can be 35 or 48.
            const int approach = target + (rng.Chance(0.5) ? -1 : 1);
            out.push_back({b0, 0.95, r, 0.85});
            out.push_back({b0 + 1, 0.95, bassNote(root + (rng.Chance(0.5) ? 2 : 4)), 0.7});
            out.push_back({b0 + 2, 0.95, bassNote(root + (rng.Chance(0.5) ? 4 : 5)), 0.75});
            out.push_back({b0 + 3, 0.95, approach, 0.7});
            break;
        }
        case Bass::Octaves:
            for (int i = 0; i < 8; ++i) out.push_back({b0 + i * 0.5, 0.4, i % 2 ? r + 12 : r, i % 2 ? 0.6 : 0.8});
            break;
        case Bass::Long:
            out.push_back({b0, 2.6, r, 0.8});
            out.push_back({b0 + 3, 0.9, fifth, 0.6});
            break;
        case Bass::Waltz:
            out.push_back({b0, 0.95, bar % 2 ? fifth : r, 0.8});
            break;
        }
    }
    return out;
}

enum class Hit { Kick, Hat, OpenHat, Shaker, Snare, Rim, Brush, Frame };
struct DrumHit {
    double beat;
    Hit hit;
    double velocity;
};

std::vector<DrumHit> DrumPart(const TrackStyle& s) {
    std::vector<DrumHit> out;
    for (size_t bar = 0; bar < s.chords.size(); ++bar) {
        const double b0 = static_cast<double>(bar * s.beatsPerBar);
        // Marks the fourth bar of each phrase, where the melody has its cadence.
        const bool fill = bar % 4 == 3;
        switch (s.drums) {
        case Drums::KickShaker:
            out.push_back({b0, Hit::Kick, 0.75});
            out.push_back({b0 + 2, Hit::Kick, 0.6});
            out.push_back({b0 + 1, Hit::Rim, 0.3});
            out.push_back({b0 + 3, Hit::Rim, 0.35});
            for (int i = 0; i < 8; ++i) out.push_back({b0 + i * 0.5, Hit::Shaker, i % 2 ? 0.5 : 0.3});
            break;
        case Drums::LightPop:
            out.push_back({b0, Hit::Kick, 0.7});
            out.push_back({b0 + 2.5, Hit::Kick, 0.5});
            out.push_back({b0 + 1, Hit::Rim, 0.4});
            out.push_back({b0 + 3, Hit::Rim, 0.4});
            for (int i = 0; i < 8; ++i) out.push_back({b0 + i * 0.5, Hit::Hat, i % 2 ? 0.25 : 0.4});
            // Sounds together with the closed hat already placed at 3.5; Bouncy replaces that hat
            // instead.
            if (fill) out.push_back({b0 + 3.5, Hit::OpenHat, 0.3});
            break;
        case Drums::Brushes:
            for (int i = 0; i < 4; ++i) out.push_back({b0 + i, Hit::Brush, i % 2 ? 0.55 : 0.4});
            // These hats sit exactly on the half beat, the position Swung moves, and so carry the
            // swing feel.
            for (int i = 0; i < 4; ++i) out.push_back({b0 + i + 0.5, Hit::Hat, 0.18});
            out.push_back({b0 + 1, Hit::Hat, 0.3});
            out.push_back({b0 + 3, Hit::Hat, 0.3});
            out.push_back({b0, Hit::Kick, 0.35});
            break;
        case Drums::Pulse:
            out.push_back({b0, Hit::Frame, 0.7});
            out.push_back({b0 + 2.5, Hit::Frame, 0.45});
            for (int i = 0; i < 8; ++i) out.push_back({b0 + i * 0.5, Hit::Shaker, i % 2 ? 0.35 : 0.2});
            if (fill) out.push_back({b0 + 3.5, Hit::Frame, 0.35});
            break;
        case Drums::Bouncy:
            out.push_back({b0, Hit::Kick, 0.8});
            out.push_back({b0 + 2, Hit::Kick, 0.7});
            if (fill) out.push_back({b0 + 2.5, Hit::Kick, 0.5});
            out.push_back({b0 + 1, Hit::Snare, 0.45});
            out.push_back({b0 + 3, Hit::Snare, 0.5});
            for (int i = 0; i < 8; ++i)
                out.push_back({b0 + i * 0.5, i == 7 && fill ? Hit::OpenHat : Hit::Hat, i % 2 ? 0.3 : 0.45});
            break;
        case Drums::Folk:
            out.push_back({b0, Hit::Frame, 0.75});
            out.push_back({b0 + 1.5, Hit::Frame, 0.4});
            out.push_back({b0 + 2, Hit::Frame, 0.6});
            out.push_back({b0 + 3, Hit::Rim, 0.3});
            for (int i = 0; i < 8; ++i) out.push_back({b0 + i * 0.5, Hit::Shaker, i % 2 ? 0.4 : 0.25});
            break;
        case Drums::Waltz:
            out.push_back({b0, Hit::Kick, 0.4});
            out.push_back({b0 + 1, Hit::Brush, 0.3});
            out.push_back({b0 + 2, Hit::Brush, 0.25});
            break;
        }
    }
    return out;
}

double Swung(const TrackStyle& s, double beat) {
    if (!s.swing) return beat;
    const double whole = std::floor(beat), frac = beat - whole;
    // Only times on the half beat move, with a small tolerance for rounding: 2.5 becomes 2.64,
    // while 2.0 stays. Note lengths are not adjusted.
    return std::fabs(frac - 0.5) < 1e-6 ? whole + 0.64 : beat;
}

// The values index the mixer's buses and Count gives their number, so Count must stay last.
enum class Part { Lead, Comp, Pad, Bass, Drums, Count };

// Level of each part in the mix (RMS, dB): the tune on top, the harmony and
// bass under it, the kit behind.
double PartLevel(const TrackStyle& s, Part p) {
    switch (p) {
    case Part::Lead: return -20;
    case Part::Comp: return -25;
    case Part::Pad: return -31;
    case Part::Bass: return -24;
    // Brushed and waltz kits are set lower still, 3 and 6 dB under the others.
    case Part::Drums: return s.drums == Drums::Waltz ? -33 : s.drums == Drums::Brushes ? -30 : -27;
    case Part::Count: break;
    }
    return -40;
}

class Mixer {
public:
    Mixer(const TrackStyle& s, Rng& rng)
        : s_(s), rng_(rng), secondsPerBeat_(60.0 / s.bpm),
          length_(Samples(s.chords.size() * s.beatsPerBar * secondsPerBeat_)) {
        // Each part gets its own buffers because Finish has to measure its loudness separately.
        for (auto& b : buses_) b = {Stereo(length_), Stereo(length_)};
    }

    size_t Offset(double beat, bool humanize) {
        // Swing is applied before the jitter, since a shifted time would no longer be recognised
        // as a half beat.
        double t = Swung(s_, beat) * secondsPerBeat_;
        if (humanize) t += rng_.Range(-0.004, 0.004);
        const double n = static_cast<double>(length_);
        // Start times wrap around the loop. fmod keeps the sign, so a note on beat 0 that is
        // jittered 3 ms early gives a negative remainder, and adding n places it 3 ms before the
        // loop's end.
        double at = std::fmod(t * kRate, n);
        if (at < 0) at += n;
        return static_cast<size_t>(at);
    }

    void Add(Part part, const Mono& note, double beat, double gain, double pan, double sendAmount, bool humanize = true) {
        const size_t at = Offset(beat, humanize);
        Bus& b = buses_[static_cast<size_t>(part)];
        MixPanned(b.dry, note, at, gain, pan);
        // The send copy uses the same position and pan as the dry one, so the reverb input lines
        // up with the note.
        MixPanned(b.send, note, at, gain * sendAmount, pan);
    }

    double Seconds(double beats) const { return beats * secondsPerBeat_; }

    Stereo Finish() {
        // Each part brought to its level, then one room for all of them.
        Stereo dry(length_), send(length_);
        for (size_t p = 0; p < buses_.size(); ++p) {
            Bus& b = buses_[p];
            // Combines both channels into one figure, so panning a part does not upset the
            // measurement.
            const double rms = std::sqrt(0.5 * (Rms(b.dry.l) * Rms(b.dry.l) + Rms(b.dry.r) * Rms(b.dry.r)));
            // Parts that a track does not use, such as the pad in several styles, are silent;
            // skipping them avoids dividing by zero.
            if (rms < 1e-9) continue;
            // Brings the part to its set level whatever its voices produced: -20 dB means an RMS
            // of 0.1. Velocities therefore shape the balance within a part, not its overall
            // loudness. The send takes the same factor, which preserves the ratio of reverb to dry
            // sound.
            const double g = std::pow(10.0, PartLevel(s_, static_cast<Part>(p)) / 20.0) / rms;
            for (size_t i = 0; i < length_; ++i) {
                dry.l[i] += static_cast<float>(b.dry.l[i] * g);
                dry.r[i] += static_cast<float>(b.dry.r[i] * g);
                send.l[i] += static_cast<float>(b.send.l[i] * g);
                send.r[i] += static_cast<float>(b.send.r[i] * g);
            }
        }
        Reverb reverb(0.8, 0.45, 1.0);
        Stereo wet = reverb.ProcessLoop(send);
        Stereo out(length_);
        for (size_t i = 0; i < length_; ++i) {
            out.l[i] = dry.l[i] + wet.l[i];
            out.r[i] = dry.r[i] + wet.r[i];
        }
        // Loud enough to carry, with headroom for the effects on top.
        const double rms = std::sqrt(0.5 * (Rms(out.l) * Rms(out.l) + Rms(out.r) * Rms(out.r)));
        double gain = 0.09 / std::max(rms, 1e-9);
        const double peak = std::max(Peak(out.l), Peak(out.r)) * gain;
        // The peak limit wins over the loudness target. If the RMS is 0.03 and the peak 0.3, the
        // gain of 3 would give a peak of 0.9, so it drops to about 2.67. The whole mix is turned
        // down and its dynamics are kept.
        if (peak > 0.8) gain *= 0.8 / peak;
        Scale(out.l, gain);
        Scale(out.r, gain);
        return out;
    }

private:
    struct Bus {
        Stereo dry, send;
    };
    // Style and generator are held by reference and must outlive the mixer; the generator is the
    // one Melody and the voices use.
    const TrackStyle& s_;
    Rng& rng_;
    // Must stay declared before length_, whose initializer reads it: members are initialized in
    // the order of declaration.
    double secondsPerBeat_;
    size_t length_;
    std::array<Bus, static_cast<size_t>(Part::Count)> buses_;
};

Mono LeadVoice(const TrackStyle& s, const Note& n, double seconds, Rng& rng) {
    const double hz = MidiToHz(n.midi);
    switch (s.lead) {
    // Struck voices ring for their own time and ignore seconds; only the plucked, square and flute
    // leads follow the written length.
    case Lead::Marimba: return Marimba(hz, n.velocity, rng);
    case Lead::MusicBox: return MusicBox(hz, n.velocity);
    case Lead::Vibraphone: return Vibraphone(hz, n.velocity);
    case Lead::Plucked: return Pluck(hz, seconds + 0.4, 0.55, 1.6, rng);
    // Stopping a little short of the written length separates repeated notes.
    case Lead::Square: return SoftSquare(hz, seconds * 0.9, n.velocity);
    case Lead::Flute: return Flute(hz, seconds * 0.95, n.velocity, rng);
    case Lead::Bell: return Bell(hz, n.velocity);
    }
    return {};
}

Mono CompVoice(const TrackStyle& s, const Note& n, double seconds, Rng& rng) {
    const double hz = MidiToHz(n.midi);
    switch (s.comp) {
    case Comp::GuitarArp: return Pluck(hz, seconds, 0.45, 1.8, rng);
    case Comp::UkuleleStrum: return Pluck(hz, seconds, 0.75, 0.8, rng);
    case Comp::JazzPiano: return ElectricPiano(hz, seconds, n.velocity);
    case Comp::HarpArp: return Pluck(hz, seconds, 0.6, 2.5, rng);
    case Comp::Skank: return Marimba(hz, n.velocity, rng);
    case Comp::FolkPick: return Pluck(hz, seconds, 0.5, 1.5, rng);
    case Comp::Waltz: return ElectricPiano(hz, seconds, n.velocity);
    }
    return {};
}

Mono BassVoice(const TrackStyle& s, const Note& n, double seconds, Rng& rng) {
    const double hz = MidiToHz(n.midi);
    switch (s.bass) {
    case Bass::Pizzicato:
    case Bass::Walking: return Pluck(hz, seconds, 0.3, 1.4, rng);
    default: return RoundBass(hz, seconds, n.velocity);
    }
}

Mono DrumVoice(Hit h, double v, Rng& rng) {
    switch (h) {
    case Hit::Kick: return Kick(v);
    case Hit::Hat: return Hat(v, false, rng);
    case Hit::OpenHat: return Hat(v, true, rng);
    case Hit::Shaker: return Shaker(v, rng);
    case Hit::Snare: return Snare(v, rng);
    case Hit::Rim: return Rim(v, rng);
    case Hit::Brush: return Brush(v, rng);
    case Hit::Frame: return FrameDrum(v, rng);
    }
    return {};
}

Track Render(const TrackStyle& s) {
    Rng rng(s.seed);
    // Mixer and Melody share this rng, so the order in which the parts are rendered below is part
    // of the result.
    Mixer mix(s, rng);

    Melody melody(s, rng);
    for (const Note& n : melody.Compose()) {
        const double sec = mix.Seconds(n.length);
        // The voice is built before Add runs, so its noise is drawn ahead of the timing jitter;
        // swapping the two would alter the track.
        mix.Add(Part::Lead, LeadVoice(s, n, sec, rng), n.beat, n.velocity, 0.12, s.reverb * 1.3);
    }
    for (const Note& n : Accompaniment(s, rng)) {
        const double sec = mix.Seconds(n.length);
        Mono v = CompVoice(s, n, sec, rng);
        // Plucked voices are given no velocity, so this gain is their only source of dynamics.
        mix.Add(Part::Comp, v, n.beat, n.velocity, -0.3, s.reverb);
    }
    // Pads fill in under these three patterns. They are added without jitter, so the notes of a
    // chord start together.
    if (s.comp == Comp::Waltz || s.comp == Comp::HarpArp || s.comp == Comp::JazzPiano) {
        for (const Note& n : PadChords(s))
            mix.Add(Part::Pad, Pad(MidiToHz(n.midi), mix.Seconds(n.length), 1.0), n.beat, 1.0, 0.25, s.reverb * 1.5, false);
    }
    for (const Note& n : BassLine(s, rng))
        mix.Add(Part::Bass, BassVoice(s, n, mix.Seconds(n.length), rng), n.beat, n.velocity, 0.0, s.reverb * 0.3);
    for (const DrumHit& d : DrumPart(s)) {
        const double pan = d.hit == Hit::Hat || d.hit == Hit::Shaker ? 0.35 : d.hit == Hit::Rim ? -0.2 : 0.0;
        // Velocity goes to the voice alone and the gain stays at 1, so it is not applied a second
        // time.
        mix.Add(Part::Drums, DrumVoice(d.hit, d.velocity, rng), d.beat, 1.0, pan, s.reverb * 0.6);
    }
    return {s.name, mix.Finish(), s.bpm};
}

}  // namespace

std::vector<Track> RenderMusic() {
    std::vector<Track> out;
    // Each track starts from its own seed, so editing one style does not disturb the rest.
    for (const TrackStyle& s : Tracks()) out.push_back(Render(s));
    return out;
}

}  // namespace SoundGen
