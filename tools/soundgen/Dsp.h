#pragma once
// Small synthesis kit for the sound generator: oscillators, envelopes,
// filters, a plucked string and a loop-safe reverb. Everything is
// deterministic so regenerating gives the same files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace SoundGen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

struct Stereo {
    Mono l, r;
    explicit Stereo(size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
    size_t size() const { return l.size(); }
};

inline double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline size_t Samples(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// xorshift64*: tiny, fast and the same everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    double Noise() { return Uniform() * 2.0 - 1.0; }
    bool Chance(double p) { return Uniform() < p; }

private:
    uint64_t s_;
};

// RBJ biquad, transposed direct form II. Coefficients may be changed per
// sample for sweeps; the state carries over.
class Biquad {
public:
    void Lowpass(double hz, double q) { Design(hz, q, 0); }
    void Highpass(double hz, double q) { Design(hz, q, 1); }
    // Band-pass with 0 dB peak gain.
    void Bandpass(double hz, double q) { Design(hz, q, 2); }
    double Process(double x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void Reset() { z1_ = z2_ = 0; }

private:
    void Design(double hz, double q, int kind) {
        hz = std::clamp(hz, 10.0, kRate * 0.45);
        const double w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        double b0, b1, b2;
        if (kind == 0) { b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; }
        else if (kind == 1) { b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; }
        else { b0 = alpha; b1 = 0; b2 = -alpha; }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
        a1_ = -2 * c / a0; a2_ = (1 - alpha) / a0;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

class OnePoleLowpass {
public:
    void Set(double hz) { a_ = 1.0 - std::exp(-kTwoPi * hz / kRate); }
    double Process(double x) { return y_ += a_ * (x - y_); }

private:
    double a_ = 1, y_ = 0;
};

// Linear attack, exponential decay towards a sustain level, exponential
// release after the note's length. Always starts and ends at zero.
struct Envelope {
    double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.1;
    double At(double t, double noteLength) const {
        auto held = [&](double u) {
            if (u < attack) return u / attack;
            return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
        };
        if (t < 0) return 0.0;
        if (t < noteLength) return held(t);
        const double level = held(noteLength);
        return level * std::exp(-(t - noteLength) / release * 4.0) * std::max(0.0, 1.0 - (t - noteLength) / (release * 1.5));
    }
    double Tail() const { return release * 1.5; }
};

// Smooth 0 to 1 over `length` seconds at both ends of a buffer: no clicks.
inline void FadeEdges(Mono& m, double fadeIn, double fadeOut) {
    const size_t in = std::min(m.size(), Samples(fadeIn)), out = std::min(m.size(), Samples(fadeOut));
    for (size_t i = 0; i < in; ++i) m[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
    for (size_t i = 0; i < out; ++i) m[m.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
}

// Adds src into dst at offset; with wrap the part past the end goes to the
// start, which is how loops get seamless note tails.
inline void Mix(Mono& dst, const Mono& src, size_t offset, double gain, bool wrap) {
    const size_t n = dst.size();
    for (size_t i = 0; i < src.size(); ++i) {
        size_t j = offset + i;
        if (j >= n) {
            if (!wrap) break;
            j %= n;
        }
        dst[j] += static_cast<float>(src[i] * gain);
    }
}

inline void MixPanned(Stereo& dst, const Mono& src, size_t offset, double gain, double pan) {
    // Constant-power pan, pan in -1 (left) .. 1 (right).
    const double a = (pan + 1.0) * kPi / 4.0;
    Mix(dst.l, src, offset, gain * std::cos(a), true);
    Mix(dst.r, src, offset, gain * std::sin(a), true);
}

inline double Peak(const Mono& m) {
    double p = 0;
    for (float v : m) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

inline double Rms(const Mono& m) {
    double s = 0;
    for (float v : m) s += static_cast<double>(v) * v;
    return m.empty() ? 0.0 : std::sqrt(s / m.size());
}

inline void Scale(Mono& m, double g) {
    for (float& v : m) v = static_cast<float>(v * g);
}

// Plucked string (Karplus-Strong) with a tuned fractional delay. `brightness`
// 0..1 shapes the pluck and how fast the highs die; the string is damped
// after `length` seconds.
Mono Pluck(double hz, double length, double brightness, double sustain, Rng& rng);

// Freeverb-style room: eight combs and four all-passes per side. Process runs
// the loop twice so the tail of the end rings into the start.
class Reverb {
public:
    Reverb(double roomSize, double damping, double width);
    Stereo ProcessLoop(const Stereo& in);

private:
    struct Comb {
        std::vector<float> buf; size_t pos = 0; float store = 0;
        float Process(float x, float feedback, float damp) {
            const float out = buf[pos];
            store = out * (1 - damp) + store * damp;
            buf[pos] = x + store * feedback;
            if (++pos == buf.size()) pos = 0;
            return out;
        }
    };
    struct Allpass {
        std::vector<float> buf; size_t pos = 0;
        float Process(float x) {
            const float b = buf[pos];
            buf[pos] = x + b * 0.5f;
            if (++pos == buf.size()) pos = 0;
            return b - x;
        }
    };
    std::array<Comb, 8> combL_, combR_;
    std::array<Allpass, 4> apL_, apR_;
    float feedback_, damp_, width_;
};

}  // namespace SoundGen
