#pragma once

#include <string>

#include "core/Enums.h"

namespace Quill::Whiskerdom::Manager {

// One sound or track: where its clip lives and how it plays.
struct AudioInfo {
    Utils::AudioType type = Utils::AudioType::MaxValue;
    std::string resPath;
    bool loop = false;
    float volume = 1;

    AudioInfo() = default;
    AudioInfo(Utils::AudioType type, std::string resPath, bool loop, float volume)
        : type(type), resPath(std::move(resPath)), loop(loop), volume(volume) {}
    AudioInfo(Utils::AudioType type, std::string resPath) : AudioInfo(type, std::move(resPath), false, 1) {}
};

}  // namespace Quill::Whiskerdom::Manager
