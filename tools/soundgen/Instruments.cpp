/*
 * Synthesizes single notes and drum hits into mono buffers. Ringing voices sum decaying partials
 * or modulate one sine by another, held voices run an oscillator under an Envelope in a buffer of
 * the held length plus the envelope's tail, and percussion combines shaped noise with low or fixed
 * tones. Velocity scales the finished note, and in several voices it also raises the share of
 * upper partials. Nothing is remembered between calls except the state of the Rng passed in, which
 * the noisy voices advance.
 */
#include "Instruments.h"

namespace SoundGen {
namespace {

// Correction for the sawtooth's jump, nonzero only within one step dt of the wrap: it climbs from
// 0 to 1 just before it and from -1 to 0 just after. Subtracted in Saw, it makes both sides of the
// jump meet at zero, which greatly reduces aliasing. Phase must lie in 0..1 and dt must stay below
// one half so the two windows do not overlap.
double PolyBlep(double phase, double dt) {
    if (phase < dt) {
        const double t = phase / dt;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Band-limited sawtooth and pulse, phase in 0..1.
double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }
double Pulse(double phase, double dt, double width) {
    // Subtracting a shifted saw cancels the ramps and leaves flat levels, with the edges already
    // smoothed by Saw. The shifted phase is wrapped because Saw expects 0..1.
    double shifted = phase + (1.0 - width);
    if (shifted >= 1.0) shifted -= 1.0;
    return Saw(phase, dt) - Saw(shifted, dt) + (2.0 * width - 1.0);
}

double Seconds(size_t i) { return static_cast<double>(i) / kRate; }

void AttackRamp(Mono& m, double seconds) {
    const size_t n = std::min(m.size(), Samples(seconds));
    // The first sample becomes exactly zero. With an empty buffer or a ramp of no samples the loop
    // is not entered, so n is never a zero divisor.
    for (size_t i = 0; i < n; ++i) m[i] *= static_cast<float>(static_cast<double>(i) / n);
}

Mono NoiseBurst(double seconds, double hz, double q, double attack, double tau, bool highpass, Rng& rng) {
    Mono m(Samples(seconds));
    Biquad f;
    if (highpass) f.Highpass(hz, q);
    else f.Bandpass(hz, q);
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i);
        const double env = t < attack ? t / attack : std::exp(-(t - attack) / tau);
        m[i] = static_cast<float>(f.Process(rng.Noise()) * env);
    }
    // The decay is cut off by the buffer's end: an open hat still has about 2.7 percent of its
    // level at 0.4 s, which would click without this fade.
    FadeEdges(m, 0.0005, 0.01);
    return m;
}

}  // namespace

void AddPartial(Mono& m, double hz, double amp, double tau, size_t offset) {
    // Partials close to or beyond half the sample rate would fold back as false tones, so they are
    // dropped. Callers can use high ratios on high notes without checking.
    if (hz >= kRate * 0.45) return;
    // Multiplying by k once per sample gives 1/e after tau seconds and saves an exp call per
    // sample; tau must be above zero.
    const double w = kTwoPi * hz / kRate, k = std::exp(-1.0 / (tau * kRate));
    double env = amp;
    for (size_t i = offset; i < m.size(); ++i, env *= k)
        m[i] += static_cast<float>(env * std::sin(w * static_cast<double>(i - offset)));
}

Mono Marimba(double hz, double velocity, Rng& rng) {
    // Higher notes ring shorter: 0.45 s at 440 Hz, about 0.35 s at 880 Hz. A buffer of five tau
    // leaves under one percent of the level at its end.
    const double tau = std::clamp(0.45 * std::pow(440.0 / hz, 0.35), 0.12, 0.9);
    Mono m(Samples(tau * 5.0));
    AddPartial(m, hz, 1.0, tau);
    AddPartial(m, hz * 3.93, 0.2 * velocity, tau * 0.22);
    AddPartial(m, hz * 9.3, 0.05 * velocity, tau * 0.07);
    Mono thump = NoiseBurst(0.03, std::min(hz * 2.0, 4000.0), 1.5, 0.0005, 0.004, false, rng);
    Mix(m, thump, 0, 0.25 * velocity, false);
    AttackRamp(m, 0.0015);
    FadeEdges(m, 0, 0.05);
    Scale(m, velocity);
    return m;
}

Mono MusicBox(double hz, double velocity) {
    Mono m(Samples(2.6));
    AddPartial(m, hz, 1.0, 0.75);
    AddPartial(m, hz * 2.0, 0.16, 0.3);
    AddPartial(m, hz * 4.07, 0.09, 0.1);
    AddPartial(m, hz * 6.2, 0.035, 0.04);
    AttackRamp(m, 0.001);
    FadeEdges(m, 0, 0.2);
    Scale(m, velocity);
    return m;
}

Mono Bell(double hz, double velocity) {
    Mono m(Samples(3.5));
    // The modulator runs at 3.5 times the carrier, a ratio that produces inharmonic, bell-like
    // overtones.
    const double wc = kTwoPi * hz / kRate, wm = wc * 3.5;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i), x = static_cast<double>(i);
        // The index fades faster than the note, so a bright strike settles towards a plain sine;
        // harder strikes start brighter.
        const double index = 1.6 * velocity * std::exp(-t / 0.5);
        m[i] = static_cast<float>(std::exp(-t / 1.3) * std::sin(wc * x + index * std::sin(wm * x)) +
                                  0.12 * std::exp(-t / 0.4) * std::sin(2.0 * wc * x));
    }
    AttackRamp(m, 0.002);
    FadeEdges(m, 0, 0.3);
    Scale(m, velocity);
    return m;
}

// The tremolo moves the level between full and 75 percent, 5.5 times a second, starting from full
// so the strike is not weakened.
Mono Vibraphone(double hz, double velocity) {
    Mono m(Samples(3.0));
    AddPartial(m, hz, 1.0, 0.9);
    AddPartial(m, hz * 4.0, 0.12 * velocity, 0.2);
    AddPartial(m, hz * 10.0, 0.03 * velocity, 0.04);
    // The motor-driven tremolo that gives the instrument its shimmer.
    for (size_t i = 0; i < m.size(); ++i)
        m[i] *= static_cast<float>(1.0 - 0.25 * (0.5 - 0.5 * std::cos(kTwoPi * 5.5 * Seconds(i))));
    AttackRamp(m, 0.002);
    FadeEdges(m, 0, 0.3);
    Scale(m, velocity);
    return m;
}

Mono ElectricPiano(double hz, double length, double velocity) {
    // The second time shortens as pitch rises, from 1.4 at 262 Hz to 0.7 at 1048 Hz, within limits
    // of 0.5 and 2.5.
    Envelope env{0.002, std::clamp(1.4 * std::sqrt(262.0 / hz), 0.5, 2.5), 0.0, 0.12};
    Mono m(Samples(length + env.Tail()));
    const double w = kTwoPi * hz / kRate;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i), x = static_cast<double>(i);
        // Carrier and modulator share one frequency, so the overtones stay harmonic. The index
        // falls to 0.15, not zero, which leaves the tail a little colour.
        const double index = (0.5 + 1.2 * velocity) * std::exp(-t / 0.35) + 0.15;
        m[i] = static_cast<float>(env.At(t, length) * std::sin(w * x + index * std::sin(w * x)));
    }
    AddPartial(m, hz * 7.0, 0.04 * velocity, 0.03);
    FadeEdges(m, 0.001, 0.01);
    Scale(m, velocity);
    return m;
}

Mono Pad(double hz, double length, double velocity) {
    Envelope env{0.35, 1.0, 1.0, 0.7};
    Mono m(Samples(length + env.Tail()));
    // The outer saws sit about 8 cents either side of the note and beat slowly against it.
    // Staggered starting phases keep the three jumps from lining up at the onset.
    const double detune[3] = {0.9954, 1.0, 1.0046};
    double phase[3] = {0.0, 0.33, 0.67};
    Biquad lp1, lp2;
    lp1.Lowpass(std::min(hz * 4.0, 1600.0), 0.6);
    lp2.Lowpass(std::min(hz * 6.0, 2400.0), 0.6);
    for (size_t i = 0; i < m.size(); ++i) {
        double s = 0;
        for (int v = 0; v < 3; ++v) {
            const double dt = hz * detune[v] / kRate;
            s += Saw(phase[v], dt);
            // Saw needs phase below 1, so each voice wraps by itself.
            if ((phase[v] += dt) >= 1.0) phase[v] -= 1.0;
        }
        m[i] = static_cast<float>(lp2.Process(lp1.Process(s / 3.0)) * env.At(Seconds(i), length));
    }
    FadeEdges(m, 0.002, 0.02);
    Scale(m, velocity);
    return m;
}

Mono Flute(double hz, double length, double velocity, Rng& rng) {
    Envelope env{0.06, 0.3, 0.85, 0.12};
    Mono m(Samples(length + env.Tail()));
    Biquad breath, chiff;
    breath.Bandpass(hz * 1.5, 1.2);
    chiff.Bandpass(std::min(hz * 3.0, 6000.0), 2.0);
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i);
        // No vibrato for the first 0.2 s, then it grows to full depth by 0.5 s.
        const double vibDepth = 0.0045 * std::clamp((t - 0.2) / 0.3, 0.0, 1.0);
        phase += kTwoPi * hz * (1.0 + vibDepth * std::sin(kTwoPi * 5.2 * t)) / kRate;
        const double e = env.At(t, length);
        const double tone = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase);
        // One draw feeds both filters. The breath follows the envelope, while the chiff has its
        // own 25 ms decay and marks only the onset.
        const double noise = rng.Noise();
        m[i] = static_cast<float>(e * (tone + 0.35 * breath.Process(noise)) +
                                  0.5 * std::exp(-t / 0.025) * chiff.Process(noise));
    }
    FadeEdges(m, 0.001, 0.01);
    Scale(m, velocity * 0.8);
    return m;
}

Mono SoftSquare(double hz, double length, double velocity) {
    Envelope env{0.004, 0.15, 0.55, 0.06};
    Mono m(Samples(length + env.Tail()));
    Biquad lp;
    lp.Lowpass(std::min(hz * 6.0, 3500.0), 0.8);
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i);
        const double vib = 1.0 + 0.003 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0) * std::sin(kTwoPi * 6.0 * t);
        const double dt = hz * vib / kRate;
        m[i] = static_cast<float>(lp.Process(Pulse(phase, dt, 0.35)) * env.At(t, length));
        if ((phase += dt) >= 1.0) phase -= 1.0;
    }
    FadeEdges(m, 0.001, 0.01);
    Scale(m, velocity * 0.6);
    return m;
}

Mono RoundBass(double hz, double length, double velocity) {
    Envelope env{0.006, 0.4, 0.6, 0.08};
    Mono m(Samples(length + env.Tail()));
    const double w = kTwoPi * hz / kRate;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i), x = w * static_cast<double>(i);
        // The fourth and fifth harmonics fade with a 40 ms constant, so they sharpen the attack
        // and leave the held note round.
        const double click = std::exp(-t / 0.04);
        m[i] = static_cast<float>(env.At(t, length) *
                                  (std::sin(x) + 0.25 * std::sin(2 * x) + 0.08 * std::sin(3 * x) +
                                   click * (0.15 * std::sin(4 * x) + 0.08 * std::sin(5 * x))));
    }
    FadeEdges(m, 0.001, 0.01);
    Scale(m, velocity);
    return m;
}

Mono Kick(double velocity) {
    Mono m(Samples(0.45));
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i);
        // Pitch drops from 138 Hz towards 48 Hz, passing about 81 Hz after 35 ms. The changing
        // frequency is summed into phase to keep the sine continuous.
        phase += kTwoPi * (48.0 + 90.0 * std::exp(-t / 0.035)) / kRate;
        m[i] = static_cast<float>(std::exp(-t / 0.16) * std::sin(phase));
    }
    AttackRamp(m, 0.001);
    FadeEdges(m, 0, 0.05);
    Scale(m, velocity);
    return m;
}

Mono Hat(double velocity, bool open, Rng& rng) {
    // Open and closed hats share the same filter and differ only in length and decay.
    Mono m = NoiseBurst(open ? 0.4 : 0.12, 7500, 0.7, 0.001, open ? 0.11 : 0.022, true, rng);
    Scale(m, velocity * 0.5);
    return m;
}

Mono Shaker(double velocity, Rng& rng) {
    Mono m = NoiseBurst(0.16, 5500, 0.9, 0.008, 0.045, false, rng);
    Scale(m, velocity * 0.6);
    return m;
}

Mono Snare(double velocity, Rng& rng) {
    Mono m = NoiseBurst(0.35, 1800, 0.6, 0.001, 0.09, false, rng);
    // Done before the tone is added, so it lowers the noise alone; the last Scale acts on both.
    Scale(m, 0.7);
    AddPartial(m, 190.0, 0.5, 0.06);
    AttackRamp(m, 0.001);
    FadeEdges(m, 0, 0.05);
    Scale(m, velocity);
    return m;
}

Mono Rim(double velocity, Rng& rng) {
    Mono m = NoiseBurst(0.09, 2500, 2.0, 0.0005, 0.008, false, rng);
    AddPartial(m, 520.0, 0.4, 0.015);
    AddPartial(m, 1600.0, 0.25, 0.01);
    AttackRamp(m, 0.0007);
    FadeEdges(m, 0, 0.02);
    Scale(m, velocity);
    return m;
}

Mono Brush(double velocity, Rng& rng) {
    Mono m = NoiseBurst(0.3, 3500, 0.5, 0.02, 0.1, false, rng);
    Scale(m, velocity * 0.5);
    return m;
}

Mono FrameDrum(double velocity, Rng& rng) {
    Mono m(Samples(0.6));
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Seconds(i);
        phase += kTwoPi * (90.0 + 25.0 * std::exp(-t / 0.05)) / kRate;
        m[i] = static_cast<float>(std::exp(-t / 0.22) * std::sin(phase));
    }
    // A short burst of low noise supplies the hand's contact on top of the tone, which falls from
    // 115 towards 90 Hz.
    Mix(m, NoiseBurst(0.05, 300, 1.0, 0.0005, 0.01, false, rng), 0, 0.4, false);
    AttackRamp(m, 0.001);
    FadeEdges(m, 0, 0.08);
    Scale(m, velocity);
    return m;
}

}  // namespace SoundGen
