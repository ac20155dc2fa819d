#pragma once
#include <string>
#include <vector>

#include "Dsp.h"

namespace SoundGen {

struct Effect {
    std::string name;  // file name without extension
    Mono audio;
    bool loop;         // rendered as one seamless cycle
};

std::vector<Effect> RenderEffects();

}  // namespace SoundGen
