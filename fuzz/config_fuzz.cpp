// libFuzzer target for the configuration readers: binary streams through the
// MS-NRBF reader and the record mapping, JSON text through every record loader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/ConfigCodec.h"

using namespace Quill::Whiskerdom::Config;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    if (size > 0 && data[0] == '{') {
        auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (j.is_discarded()) return 0;
        for (const auto& cls : ConfigClasses()) {
            try {
                cls.normalise(j, "fuzz.json");
            } catch (const ConfigError&) {
            }
        }
        return 0;
    }
    try {
        DecodeConfig(bytes, "fuzz.bytes");
    } catch (const ConfigError&) {
    }
    return 0;
}
