// The SDL backend lives here: window, renderer, text, art and audio.
#include <SDL.h>

namespace Platform {
// Linked by the app only; keeps SDL out of the engine and game library.
int SdlCompiledVersion() { SDL_version v; SDL_VERSION(&v); return v.major * 1000 + v.minor * 100 + v.patch; }
}  // namespace Platform
