/*
 * Synthesizes the short sound effects from oscillators and filtered noise, without recorded
 * samples. Small generators each fill a mono buffer sample by sample; RenderEffects layers their
 * output at chosen times, and Make scales the result to a peak level and attaches a name and loop
 * flag. Apart from the meows, which carry their own seeds, everything random draws from one shared
 * generator, so adding, removing or reordering such a call changes the noise in the sounds
 * rendered after it.
 */
#include "Effects.h"

#include "Instruments.h"

namespace SoundGen {
namespace {

double Seconds(size_t i) { return static_cast<double>(i) / kRate; }

struct Key {
    double at;  // 0..1 of the sound's length
    double a, b, c;
};

// Piecewise-linear path through keys, smoothed with a cosine ease.
Key Interpolate(const std::vector<Key>& keys, double x) {
    // The list must be non-empty and ordered by at. Before the first key and after the last the
    // path holds the end value instead of extrapolating.
    if (x <= keys.front().at) return keys.front();
    for (size_t i = 1; i < keys.size(); ++i) {
        if (x <= keys[i].at) {
            const Key& p = keys[i - 1];
            const Key& q = keys[i];
            // The ease has zero slope at both keys, so segments join without a corner. With
            // Meow1's contour at x = 0.15, halfway from 0 to 0.3, u is 0.5 and a is 0.82 + 0.26 *
            // 0.5 = 0.95. The divisor cannot be zero: getting here means x is above p.at and no
            // greater than q.at.
            const double u = 0.5 - 0.5 * std::cos(kPi * (x - p.at) / (q.at - p.at));
            return {x, p.a + (q.a - p.a) * u, p.b + (q.b - p.b) * u, p.c + (q.c - p.c) * u};
        }
    }
    return keys.back();
}

struct MeowShape {
    double seconds;
    double pitch;              // Hz at contour 1.0
    std::vector<Key> contour;  // a: pitch factor
    std::vector<Key> formants; // a, b, c: F1, F2, F3 in Hz
    double trill;              // seconds of purring trill at the start
    uint64_t seed;
};

// A voiced source shaped by three moving formants, built harmonic by harmonic
// so nothing aliases; the vowel glides from "ee" through "ah" to "oo".
Mono Meow(const MeowShape& s) {
    Rng rng(s.seed);
    Mono m(Samples(s.seconds));
    Biquad breath;
    double phase = 0, wobble = 0, wobbleTarget = 0;
    constexpr double kBandwidth[3] = {260, 320, 420};
    constexpr double kWeight[3] = {1.0, 0.7, 0.35};
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i), x = t / s.seconds;
        // A new drift target every 512 samples, approached by a thousandth of the gap per sample,
        // lets the pitch wander within about 1.2 percent without steps.
        if (i % 512 == 0) wobbleTarget = rng.Range(-0.012, 0.012);
        wobble += (wobbleTarget - wobble) * 0.001;
        const double f0 = s.pitch * Interpolate(s.contour, x).a * (1.0 + wobble + 0.006 * std::sin(kTwoPi * 6.5 * t));
        // Phase is accumulated because f0 changes from sample to sample; computing it as f0 * t
        // would make the phase jump.
        phase += kTwoPi * f0 / kRate;
        // Whole turns are removed, which leaves sin(k * phase) unchanged for integer k and keeps
        // the number small enough to stay precise.
        if (phase > kTwoPi * 1000) phase -= kTwoPi * 1000;
        const Key f = Interpolate(s.formants, x);
        // A cat's mouth is smaller than ours: the same vowels, resonances higher.
        constexpr double kSmallMouth = 1.2;
        const double formant[3] = {f.a * kSmallMouth, f.b * kSmallMouth, f.c * kSmallMouth};
        double v = 0;
        // At f0 = 640 this sums 13 harmonics, the last at 8320 Hz. f0 must stay above zero, or the
        // limit would never be reached.
        for (int k = 1; k * f0 < 8500.0; ++k) {
            const double hk = k * f0;
            double g = 0.03;
            for (int j = 0; j < 3; ++j) {
                // d is the distance in half bandwidths: a harmonic right on the formant gets the
                // full weight, one half a bandwidth away gets half of it.
                const double d = (hk - formant[j]) / (0.5 * kBandwidth[j]);
                g += kWeight[j] / (1.0 + d * d);
            }
            v += g / std::sqrt(static_cast<double>(k)) * std::sin(k * phase);
        }
        breath.Bandpass(f.b * kSmallMouth, 1.5);
        v += 0.25 * breath.Process(rng.Noise());
        // Attack lasts 40 ms and release the last 35 percent of the sound, so for 0.55 s it begins
        // near 0.36 s. The cubic on the next line rounds the corners of both ramps.
        double env = std::min(1.0, t / 0.04) * std::min(1.0, (s.seconds - t) / (0.35 * s.seconds));
        env = env * env * (3 - 2 * env);
        // The dips start 60 percent deep and shrink to nothing at t = trill, so the level does not
        // jump where the trill ends. A trill of zero never enters the branch, which also avoids
        // the division.
        if (t < s.trill) env *= 1.0 - 0.6 * (0.5 + 0.5 * std::cos(kTwoPi * 24.0 * t)) * (1.0 - t / s.trill);
        m[i] = static_cast<float>(v * env);
    }
    FadeEdges(m, 0.003, 0.02);
    return m;
}

Mono PitchSweep(double seconds, double fromHz, double toHz, double sweepTime, double tau, double second) {
    Mono m(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i);
        const double u = std::min(1.0, t / sweepTime);
        // The sweep moves by ratios, so both frequencies must be positive, and it slows as it
        // arrives: from 480 to 820 Hz, half of sweepTime already reaches about 717 Hz. Afterwards
        // it stays at toHz.
        const double hz = fromHz * std::pow(toHz / fromHz, 1.0 - (1.0 - u) * (1.0 - u));
        phase += kTwoPi * hz / kRate;
        const double env = std::min(1.0, t / 0.0015) * std::exp(-t / tau);
        m[i] = static_cast<float>(env * (std::sin(phase) + second * std::sin(2 * phase)));
    }
    FadeEdges(m, 0, 0.01);
    return m;
}

Mono Noise(double seconds, double fromHz, double toHz, double q, double attack, double tau, Rng& rng) {
    Mono m(Samples(seconds));
    Biquad f;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i), u = t / seconds;
        // Retuned for each sample so the band glides by equal ratios; equal frequencies hold it
        // still.
        f.Bandpass(fromHz * std::pow(toHz / fromHz, u), q);
        // Both branches meet at 1 when t equals attack, so there is no step between rise and
        // decay.
        const double env = t < attack ? t / attack : std::exp(-(t - attack) / tau);
        m[i] = static_cast<float>(f.Process(rng.Noise()) * env);
    }
    FadeEdges(m, 0.0005, 0.01);
    return m;
}

// A wooden knock: a short ping over a tiny band of noise and a body tone.
Mono Knock(double seconds, double ping, double body, Rng& rng) {
    Mono m = Noise(seconds, ping * 1.4, ping * 1.4, 3.0, 0.0003, 0.005, rng);
    Scale(m, 0.5);
    AddPartial(m, ping, 0.8, 0.012);
    AddPartial(m, body, 0.5, 0.02);
    // Noise has already faded its own ends, but the partials added since are still ringing at the
    // end of the buffer and need a fade too.
    FadeEdges(m, 0.0007, 0.01);
    return m;
}

Mono Chime(double hz, double seconds) {
    Mono m(Samples(seconds));
    // Upper partials are quieter and die sooner, so the strike is bright and the tail close to a
    // pure tone.
    AddPartial(m, hz, 1.0, 0.5);
    AddPartial(m, hz * 2.0, 0.25, 0.25);
    AddPartial(m, hz * 3.0, 0.12, 0.12);
    AddPartial(m, hz * 5.4, 0.06, 0.05);
    FadeEdges(m, 0.001, 0.08);
    return m;
}

// A small metal disc: inharmonic partials, fast highs.
Mono CoinHit(double hz, double seconds, Rng& rng) {
    Mono m = Noise(seconds, 6000, 6000, 1.0, 0.0002, 0.002, rng);
    Scale(m, 0.4);
    const double ratio[4] = {1.0, 2.32, 4.25, 6.63}, amp[4] = {1.0, 0.6, 0.35, 0.2}, tau[4] = {0.25, 0.15, 0.08, 0.05};
    for (int k = 0; k < 4; ++k) AddPartial(m, hz * ratio[k], amp[k], tau[k]);
    FadeEdges(m, 0.0005, 0.05);
    return m;
}

// Takes the start in seconds and asks Mix for no wrapping, unlike the direct calls for
// Button_Loop.
void Place(Mono& dst, const Mono& src, double at, double gain) { Mix(dst, src, Samples(at), gain, false); }

// The floor avoids a division by zero, so a silent buffer stays silent.
void Normalize(Mono& m, double peak) { Scale(m, peak / std::max(Peak(m), 1e-9)); }

Effect Make(std::string name, Mono audio, double peak, bool loop = false) {
    // Because this comes last, gains used while layering only set the balance between layers; peak
    // alone decides the final level.
    Normalize(audio, peak);
    return {std::move(name), std::move(audio), loop};
}

}  // namespace

std::vector<Effect> RenderEffects() {
    Rng rng(2024);
    std::vector<Effect> out;

    out.push_back(Make("Meow1", Meow({0.55, 640,
        {{0, 0.82, 0, 0}, {0.3, 1.08, 0, 0}, {0.55, 1.1, 0, 0}, {1.0, 0.72, 0, 0}},
        {{0, 400, 1900, 3300}, {0.25, 800, 2100, 3400}, {0.55, 1150, 1700, 3200}, {1.0, 650, 1000, 3000}},
        0.0, 1}), 0.7));
    out.push_back(Make("Meow2", Meow({0.34, 880,
        {{0, 0.9, 0, 0}, {0.35, 1.12, 0, 0}, {1.0, 0.85, 0, 0}},
        {{0, 500, 2300, 3600}, {0.4, 900, 2500, 3800}, {1.0, 700, 1500, 3400}},
        0.0, 2}), 0.62));
    out.push_back(Make("_Meow_3", Meow({0.85, 480,
        {{0, 0.85, 0, 0}, {0.25, 0.95, 0, 0}, {0.5, 1.15, 0, 0}, {1.0, 0.8, 0, 0}},
        {{0, 450, 1100, 2900}, {0.3, 700, 1500, 3000}, {0.6, 1050, 1600, 3100}, {1.0, 600, 900, 2900}},
        0.25, 3}), 0.7));

    out.push_back(Make("Tap1", Knock(0.08, 1800, 420, rng), 0.55));
    out.push_back(Make("Tap2", Knock(0.07, 2700, 640, rng), 0.5));

    {
        // Starts plus lengths stay inside 1.1 s (0.18 + 0.9 = 1.08), so no chime is cut short.
        Mono m(Samples(1.1));
        Place(m, Chime(MidiToHz(79), 1.0), 0.0, 0.8);   // G5
        Place(m, Chime(MidiToHz(84), 1.0), 0.09, 0.9);  // C6
        Place(m, Chime(MidiToHz(88), 0.9), 0.18, 0.5);  // E6
        out.push_back(Make("FinishItem1", std::move(m), 0.65));
    }
    {
        Mono m(Samples(1.4));
        Place(m, Knock(0.06, 1200, 300, rng), 0.0, 0.7);
        Place(m, Knock(0.06, 1000, 260, rng), 0.05, 0.6);
        Mono swell = Noise(0.7, 2500, 6000, 0.7, 0.25, 0.25, rng);
        Place(m, swell, 0.08, 0.12);
        const int arp[5] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
        for (int i = 0; i < 5; ++i) Place(m, MusicBox(MidiToHz(arp[i]), 0.9), 0.1 + 0.06 * i, 0.5);
        for (int i = 0; i < 10; ++i) {
            Mono sparkle(Samples(0.12));
            AddPartial(sparkle, rng.Range(5000, 9000), 1.0, 0.03);
            FadeEdges(sparkle, 0.001, 0.03);
            Place(m, sparkle, rng.Range(0.2, 0.7), 0.06);
        }
        // The music box notes last 2.6 s and outlive this 1.4 s buffer; the fade brings them to
        // zero instead of a click.
        FadeEdges(m, 0, 0.15);
        out.push_back(Make("UnlockStash1", std::move(m), 0.65));
    }

    out.push_back(Make("_Button_Open", PitchSweep(0.15, 480, 820, 0.05, 0.035, 0.15), 0.5));
    out.push_back(Make("_Button_Close", PitchSweep(0.15, 760, 420, 0.05, 0.03, 0.15), 0.45));
    {
        // Two soft ticks a cycle, tick-tock; tails wrap so the cycle repeats cleanly.
        Mono m(Samples(0.25));
        // The ticks sit at 0 and at half of the 0.25 s cycle, so spacing stays even across the
        // loop point.
        Mix(m, Knock(0.1, 1700, 850, rng), 0, 0.8, true);
        Mix(m, Knock(0.1, 1450, 720, rng), Samples(0.125), 0.7, true);
        out.push_back(Make("Button_Loop", std::move(m), 0.4, true));
    }
    {
        Mono m(Samples(0.55));
        Place(m, Noise(0.16, 700, 2800, 1.2, 0.06, 0.04, rng), 0.0, 0.35);
        Place(m, PitchSweep(0.2, 260, 180, 0.05, 0.05, 0.1), 0.1, 0.6);
        Place(m, Marimba(MidiToHz(76), 0.8, rng), 0.11, 0.45);  // E5
        Place(m, Marimba(MidiToHz(81), 0.8, rng), 0.17, 0.5);   // A5
        // Marimba notes here ring for nearly 2 s, far beyond the 0.55 s buffer, so the end has to
        // be faded.
        FadeEdges(m, 0, 0.08);
        out.push_back(Make("_Give_item1", std::move(m), 0.6));
    }
    {
        Mono m(Samples(0.3));
        Place(m, PitchSweep(0.25, 320, 950, 0.09, 0.07, 0.2), 0.0, 1.0);
        Place(m, PitchSweep(0.2, 500, 1300, 0.07, 0.05, 0.2), 0.07, 0.4);
        out.push_back(Make("_Popup", std::move(m), 0.55));
    }
    {
        Mono m(Samples(0.6));
        for (int stroke = 0; stroke < 2; ++stroke) {
            Mono s = Noise(0.06, 3000, 4200, 1.5, 0.015, 0.03, rng);
            // Swings the gain between 0.2 and 1.0 ninety times a second.
            for (size_t i = 0; i < s.size(); ++i)  // the pencil's grain
                s[i] *= static_cast<float>(0.6 + 0.4 * std::sin(kTwoPi * 90.0 * Seconds(i)));
            Place(m, s, stroke * 0.08, 0.35);
        }
        Place(m, Marimba(MidiToHz(81), 0.8, rng), 0.14, 0.5);  // A5
        Place(m, Marimba(MidiToHz(86), 0.8, rng), 0.22, 0.55); // D6
        FadeEdges(m, 0, 0.08);
        out.push_back(Make("_Take_Order", std::move(m), 0.6));
    }
    {
        Mono m(Samples(0.7));
        Place(m, CoinHit(1900, 0.6, rng), 0.0, 1.0);
        Place(m, CoinHit(2300, 0.6, rng), 0.075, 0.7);
        FadeEdges(m, 0, 0.1);
        out.push_back(Make("_Tip1", std::move(m), 0.6));
    }
    return out;
}

}  // namespace SoundGen
