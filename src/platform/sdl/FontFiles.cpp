#include "platform/sdl/TextCache.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <strings.h>

#include "engine/Sprite.h"

namespace Platform {

namespace {

// The file fontconfig picks for a family and weight, if it is that family.
std::string Match(FcConfig* config, const char* family, int weight) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pat, FC_WEIGHT, weight);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(config, pat, &res);
    std::string file;
    if (match) {
        FcChar8* got = nullptr;
        FcChar8* path = nullptr;
        // fontconfig always answers with something; accept it only if it is the family we asked for.
        if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            strcasecmp(reinterpret_cast<const char*>(got), family) == 0)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

}  // namespace

FontFiles FontFiles::Find() {
    // A configuration of our own, destroyed after the look-up: the process-wide one
    // that FcInit loads is never freed and leaks part of its parse.
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        for (const char* family : {"Quicksand", "DejaVu Sans"}) {
            FontFiles f;
            f.regular = Match(config, family, FC_WEIGHT_MEDIUM);
            f.bold = Match(config, family, FC_WEIGHT_BOLD);
            if (f.regular.empty()) f.regular = f.bold;
            if (f.bold.empty()) f.bold = f.regular;
            if (!f.regular.empty()) {
                FcConfigDestroy(config);
                return f;
            }
        }
        FcConfigDestroy(config);
    }
    // fontconfig may be unconfigured; the Debian folders are the last resort.
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto [reg, bold] : {std::pair{"/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
                             std::pair{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}}) {
        if (fs::is_regular_file(reg, ec)) return {reg, fs::is_regular_file(bold, ec) ? bold : reg};
    }
    throw Engine::ContentError("No font found: install the Debian package fonts-quicksand (or fonts-dejavu-core)");
}

}  // namespace Platform
