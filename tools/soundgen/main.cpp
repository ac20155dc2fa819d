// Whiskerdom sound generator: synthesises every effect and stage track of the
// game from scratch and writes them to content/Sounds/.
//
//   cmake --build --preset default --target sounds
//
// builds this tool and regenerates the files (effects as 16-bit WAV, music
// as Ogg Vorbis). Encoding the music needs `oggenc` (Debian: vorbis-tools);
// only regenerating needs it, the game just reads the files.
//
//   whiskerdom_soundgen --out DIR [--wav-dir DIR] [--oggenc PATH] [--quality Q]
//
// --wav-dir keeps the uncompressed music renders for listening or analysis.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Effects.h"
#include "Music.h"

namespace fs = std::filesystem;
using namespace SoundGen;

namespace {

void Put16(std::ofstream& f, uint16_t v) { f.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& f, uint32_t v) { Put16(f, static_cast<uint16_t>(v & 0xffff)); Put16(f, static_cast<uint16_t>(v >> 16)); }

int16_t ToPcm(float v, Rng& dither) {
    // Triangular dither keeps quiet tails from turning into grainy steps.
    const double d = (dither.Uniform() - dither.Uniform()) / 32768.0;
    const double x = std::clamp(static_cast<double>(v) + d, -1.0, 1.0);
    return static_cast<int16_t>(std::lround(x * 32767.0));
}

bool WriteWav(const fs::path& path, const std::vector<const Mono*>& channels) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint16_t ch = static_cast<uint16_t>(channels.size());
    const uint32_t frames = static_cast<uint32_t>(channels[0]->size());
    const uint32_t bytes = frames * ch * 2;
    f.write("RIFF", 4); Put32(f, 36 + bytes); f.write("WAVE", 4);
    f.write("fmt ", 4); Put32(f, 16); Put16(f, 1); Put16(f, ch); Put32(f, kRate);
    Put32(f, kRate * ch * 2); Put16(f, static_cast<uint16_t>(ch * 2)); Put16(f, 16);
    f.write("data", 4); Put32(f, bytes);
    Rng dither(7);
    for (uint32_t i = 0; i < frames; ++i)
        for (const Mono* c : channels) Put16(f, static_cast<uint16_t>(ToPcm((*c)[i], dither)));
    return static_cast<bool>(f);
}

double Db(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

// How far the wrap from the last sample to the first jumps, against the
// loudest step inside the sound: above 1 the loop would click.
double SeamRatio(const Mono& m) {
    double worst = 1e-9;
    for (size_t i = 1; i < m.size(); ++i) worst = std::max(worst, static_cast<double>(std::fabs(m[i] - m[i - 1])));
    return std::fabs(m.front() - m.back()) / worst;
}

void Report(const std::string& name, const Mono& m, bool loop) {
    std::printf("  %-14s %6.2f s  peak %6.1f dB  rms %6.1f dB%s", name.c_str(), static_cast<double>(m.size()) / kRate,
                Db(Peak(m)), Db(Rms(m)), loop ? "  loop" : "");
    if (loop) std::printf("  seam %.2f", SeamRatio(m));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out, wavDir;
    std::string oggenc = "oggenc", quality = "0";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue) out = argv[++i];
        else if (a == "--wav-dir" && hasValue) wavDir = argv[++i];
        else if (a == "--oggenc" && hasValue) oggenc = argv[++i];
        else if (a == "--quality" && hasValue) quality = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s --out DIR [--wav-dir DIR] [--oggenc PATH] [--quality Q]\n", argv[0]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "missing --out DIR\n");
        return 2;
    }
    fs::create_directories(out);
    const fs::path scratch = wavDir.empty() ? fs::temp_directory_path() / "whiskerdom-soundgen" : wavDir;
    fs::create_directories(scratch);

    std::printf("effects:\n");
    for (const Effect& e : RenderEffects()) {
        Report(e.name, e.audio, e.loop);
        if (!WriteWav(out / (e.name + ".wav"), {&e.audio})) {
            std::fprintf(stderr, "cannot write %s\n", (out / (e.name + ".wav")).c_str());
            return 1;
        }
    }

    std::printf("music:\n");
    int serial = 1;
    for (const Track& t : RenderMusic()) {
        Report(t.name + " L", t.audio.l, true);
        Report(t.name + " R", t.audio.r, true);
        const fs::path wav = scratch / (t.name + ".wav"), ogg = out / (t.name + ".ogg");
        if (!WriteWav(wav, {&t.audio.l, &t.audio.r})) {
            std::fprintf(stderr, "cannot write %s\n", wav.c_str());
            return 1;
        }
        // A fixed serial number keeps regenerated files identical.
        const std::string cmd = "\"" + oggenc + "\" -Q -q " + quality + " -s " + std::to_string(serial++) +
                                " -o \"" + ogg.string() + "\" \"" + wav.string() + "\"";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "encoding %s failed; is oggenc installed (Debian package vorbis-tools)?\n",
                         t.name.c_str());
            return 1;
        }
        if (wavDir.empty()) fs::remove(wav);
    }
    if (wavDir.empty()) fs::remove(scratch);
    return 0;
}
