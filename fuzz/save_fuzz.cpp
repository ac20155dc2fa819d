// Fuzz target for the save loader: any text either is refused as a damaged
// save or loads, is mended, and then writes and reads back as a save that
// needs no further mending.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>

#include "core/ConfigCodec.h"
#include "core/GameData.h"
#include "core/SaveRepair.h"
#include "core/StageConfigData.h"
#include "engine/Resources.h"
#include "engine/Utf8.h"

using namespace Quill::Whiskerdom;

namespace {

// A fixed time keeps a run repeatable, and both mending passes get the same one, so the second
// can't find work merely because the clock moved.
constexpr std::int64_t kNow = 1767225600;

const Config::StageConfigData& StageOne() {
    // Loaded on the first call and kept for the whole process, so later inputs don't pay for
    // reading the stage again.
    static const std::unique_ptr<Config::StageConfigData> stage = [] {
        Engine::Resources res(Engine::Resources::DefaultRoot());
        return Config::LoadConfigResource<Config::StageConfigData>(res, "Configs/Stages/1");
    }();
    return *stage;
}

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "save_fuzz: %s: %s\n", what, detail.c_str());
    // Aborting turns a broken rule into a crash, which the fuzzer reports together with the input.
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t replaced = 0;
    // Bad bytes are replaced before parsing, so the loader is only given valid UTF-8.
    if (!Engine::IsValidUtf8(text)) text = Engine::ReplaceInvalidUtf8(text, replaced);
    Data::GameData d;
    try {
        d = Data::GameData::FromJsonText(text);
    } catch (const Data::SaveFormatError&) {
        return 0;  // refused as damaged
    }
    Data::SaveRepair::Mend(d, kNow);
    Data::SaveRepair::MendStage(d.CurrentStage, StageOne());
    const std::string written = d.ToJsonText();
    Data::GameData back;
    try {
        back = Data::GameData::FromJsonText(written);
    } catch (const Data::SaveFormatError& e) {
        Broken("a mended save does not read back", e.what());
    }
    // An empty result means nothing was mended. The stage is checked only if the first call found
    // nothing.
    if (!Data::SaveRepair::Mend(back, kNow).empty() || !Data::SaveRepair::MendStage(back.CurrentStage, StageOne()).empty())
        Broken("a mended save needs mending again", written.substr(0, 400));
    // Comparing the text also catches values that change on the way through without needing
    // mending.
    if (back.ToJsonText() != written) Broken("a mended save does not write back the same", written.substr(0, 400));
    return 0;
}
