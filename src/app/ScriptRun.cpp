/*
 * Loads play scripts and runs them on a live game, turning failures into a line on stderr and a
 * false result, from which the commands choose their exit code.
 */
#include "app/ScriptRun.h"

#include <fmt/format.h>

#include "platform/sdl/SdlBackend.h"

namespace App {

// No path counts as success and leaves script empty, so callers must test the optional too.
// Exceptions other than PlayScript::Error pass through.
bool LoadScript(const std::string& path, std::optional<Engine::PlayScript>& script) {
    if (path.empty()) return true;
    try {
        script = Engine::PlayScript::Load(path);
        return true;
    } catch (const Engine::PlayScript::Error& e) {
        fmt::print(stderr, "whiskerdom: {}\n", e.what());
        return false;
    }
}

bool HasScreenshots(const Engine::PlayScript& script) { return script.Uses(Engine::PlayScript::Kind::Screenshot); }

// The hook keeps the pointer and the reference, so world and pictures must outlive it. It draws
// before saving because callers hold drawing.
Engine::PlayScript::Hooks PictureHooks(Engine::World& world, Platform::SdlBackend* pictures) {
    Engine::PlayScript::Hooks hooks;
    if (pictures)
        hooks.screenshot = [pictures, &world](const std::string& file, std::string& error) {
            pictures->DrawNow(world);
            return pictures->SavePng(file, error);
        };
    return hooks;
}

bool RunScript(const Engine::PlayScript& script, Engine::World& world, Platform::SdlBackend* pictures,
               const std::function<bool()>& quit) {
    std::string error;
    if (script.Run(world, PictureHooks(world, pictures), error, quit)) return true;
    fmt::print(stderr, "whiskerdom: {}\n", error);
    return false;
}

}  // namespace App
