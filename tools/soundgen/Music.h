#pragma once
#include <string>
#include <vector>

#include "Dsp.h"

namespace SoundGen {

struct Track {
    std::string name;  // file name without extension
    Stereo audio;      // exactly one loop: its end runs straight into its start
    double bpm;
};

// The seven stage tracks, each in its own key, tempo and set of voices.
std::vector<Track> RenderMusic();

}  // namespace SoundGen
