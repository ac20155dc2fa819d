#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/GameManager.h"
#include "engine/World.h"

namespace TestSupport {

// The save as it is on disk once every save the running game asked for is
// written (saves are written after the frame, off the game's thread).
inline std::string SavedText(const std::filesystem::path& dir) {
    if (Engine::World* w = Engine::World::Current())
        if (auto* gm = w->GetSingleton<Quill::Whiskerdom::Manager::GameManager>()) gm->FlushSaves();
    std::ifstream in(dir / "data.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace TestSupport
