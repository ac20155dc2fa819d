#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/PlayScript.h"

namespace Engine {
class World;
}
namespace Platform {
class SdlBackend;
}

namespace App {

// The --script flag of simulate and screenshot: load it before the game
// starts (a bad script stops the run at once), play it on the running game.
// Messages go to stderr; false when the command should fail.
bool LoadScript(const std::string& path, std::optional<Engine::PlayScript>& script);
bool HasScreenshots(const Engine::PlayScript& script);
bool RunScript(const Engine::PlayScript& script, Engine::World& world, Platform::SdlBackend* pictures,
               const std::function<bool()>& quit);
// The hooks of a run whose 'screenshot' steps draw the current frame through
// pictures (none without one).
Engine::PlayScript::Hooks PictureHooks(Engine::World& world, Platform::SdlBackend* pictures);

}  // namespace App
