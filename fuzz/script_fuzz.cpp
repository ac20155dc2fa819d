// Fuzz target for the play-script parser: any text parses or is refused with
// a message naming the file and line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Engine::PlayScript script = Engine::PlayScript::Parse(text, "fuzz.txt");
        script.Uses(Engine::PlayScript::Kind::Screenshot);
    } catch (const Engine::PlayScript::Error& e) {
        if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0) {
            std::fprintf(stderr, "script_fuzz: a refusal that names no line: %s\n", e.what());
            std::abort();
        }
    }
    return 0;
}
