/*
 * Renders plucked-string notes and adds room sound to stereo loops. Both work by feeding delay
 * lines back into themselves: Pluck recirculates one burst of noise, while Reverb sums parallel
 * combs and passes the result through all-passes in series. Reverb's buffers are never cleared, so
 * a second ProcessLoop call starts with the previous tail.
 */
#include "Dsp.h"

namespace SoundGen {

Mono Pluck(double hz, double length, double brightness, double sustain, Rng& rng) {
    const double delay = kRate / hz - 0.5;  // the two-point average adds half a sample
    const size_t n = std::max<size_t>(2, static_cast<size_t>(delay));
    // The all-pass supplies the fraction that whole samples cannot: at 440 Hz the delay is 99.73,
    // so n = 99, frac = 0.73 and apCoef is about 0.16.
    const double frac = delay - static_cast<double>(n);
    const double apCoef = (1.0 - frac) / (1.0 + frac);

    std::vector<double> line(n);
    OnePoleLowpass shape;
    shape.Set(300.0 + brightness * 9000.0);
    double mean = 0;
    for (double& v : line) mean += (v = shape.Process(rng.Noise()));
    // The averaging filter passes a constant offset unchanged, so it is removed before the loop
    // starts.
    mean /= static_cast<double>(n);
    double peak = 1e-9;
    for (double& v : line) peak = std::max(peak, std::fabs(v -= mean));
    for (double& v : line) v /= peak;

    // Gain per trip round the line: hz * t60 trips multiply to 0.001, which is -60 dB. sustain
    // must be above zero.
    const auto lossFor = [&](double t60) { return std::pow(0.001, 1.0 / (hz * t60)); };
    const double ringLoss = lossFor(sustain), dampLoss = lossFor(0.12);
    // About twice the 0.12 s damping time, so the string has died away before the final fade.
    const double tail = 0.25;
    Mono out(Samples(length + tail));
    double prev = 0, apX = 0, apY = 0;
    size_t idx = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double s = line[idx];
        const double avg = 0.5 * (s + prev);
        prev = s;
        const double ap = apCoef * avg + apX - apCoef * apY;
        apX = avg;
        apY = ap;
        const double t = static_cast<double>(i) / kRate;
        line[idx] = ap * (t < length ? ringLoss : dampLoss);
        if (++idx == n) idx = 0;
        out[i] = static_cast<float>(s);
    }
    FadeEdges(out, 0.001, 0.02);
    return out;
}

// roomSize 0..1 maps to a feedback of 0.7..0.98; at 1 or more the combs would never die away.
Reverb::Reverb(double roomSize, double damping, double width)
    : feedback_(static_cast<float>(roomSize * 0.28 + 0.7)),
      damp_(static_cast<float>(damping * 0.4)),
      width_(static_cast<float>(width)) {
    static constexpr std::array<size_t, 8> kComb{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<size_t, 4> kAllpass{556, 441, 341, 225};
    // Longer right-hand lines keep the two sides different although both get the same mono input.
    constexpr size_t kSpread = 23;
    for (size_t i = 0; i < 8; ++i) {
        combL_[i].buf.assign(kComb[i], 0.0f);
        combR_[i].buf.assign(kComb[i] + kSpread, 0.0f);
    }
    for (size_t i = 0; i < 4; ++i) {
        apL_[i].buf.assign(kAllpass[i], 0.0f);
        apR_[i].buf.assign(kAllpass[i] + kSpread, 0.0f);
    }
}

Stereo Reverb::ProcessLoop(const Stereo& in) {
    Stereo out(in.size());
    // Width 1 gives 1 and 0, fully separate sides; width 0 gives 0.5 and 0.5, identical sides.
    const float wet1 = width_ / 2 + 0.5f, wet2 = (1 - width_) / 2;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < in.size(); ++i) {
            const float x = (in.l[i] + in.r[i]) * 0.015f;
            float l = 0, r = 0;
            for (auto& c : combL_) l += c.Process(x, feedback_, damp_);
            for (auto& c : combR_) r += c.Process(x, feedback_, damp_);
            for (auto& a : apL_) l = a.Process(l);
            for (auto& a : apR_) r = a.Process(r);
            if (pass == 1) {
                // Only the reverberated signal is written; the dry input is not included.
                out.l[i] = l * wet1 + r * wet2;
                out.r[i] = r * wet1 + l * wet2;
            }
        }
    }
    return out;
}

}  // namespace SoundGen
