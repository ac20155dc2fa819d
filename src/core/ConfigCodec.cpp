/*
 * Converts configuration records between JSON and the .NET binary format and loads the six file
 * types from a resource folder. Callers that know the type at compile time use LoadConfigResource;
 * callers that hold a class name go through a table of function pointers, one row per record
 * class, each pointing at the templates of the header. The schema, built once from the records'
 * own Fields functions, lets the binary parser read streams that carry no member types. Faults in
 * a file's content reach the caller as ConfigError with the file's name in front.
 */
#include "core/ConfigCodec.h"

#include <cstdlib>

#include "core/CosmeticConfigData.h"
#include "core/MerchandiseConfigData.h"
#include "engine/NumberText.h"
#include "core/StageConfigData.h"
#include "core/StoreConfigData.h"
#include "core/TutorialConfig.h"
#include "core/WorldMapConfig.h"
#include "engine/JsonText.h"
#include "engine/Resources.h"

namespace Quill::Whiskerdom::Config {

namespace detail {

// A number is printed with its value, so a range or fraction fault explains itself: 2.5 in an
// integer field reads "expected a 32-bit integer, found the number 2.5".
std::string JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "the number " + j.dump();
        default: return "something else";
    }
}

std::optional<float> ToFloat(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Half a unit in the last place above float.MaxValue: from here on a
    // double rounds to infinity.
    constexpr double kOverflow = 0x1.ffffffp+127;
    // NaN compares false with everything and would pass the range test alone, hence the separate
    // isfinite.
    if (!std::isfinite(d) || std::fabs(d) >= kOverflow) return std::nullopt;
    // C++ leaves the cast of a double beyond the float range undefined, so this narrow band is set
    // by hand. 3.4028235e38 lies just above the maximum and becomes the maximum; copysign does the
    // same for the negative side.
    if (std::fabs(d) > kMax) return float(std::copysign(kMax, d));
    return float(d);
}

double ShortestFloat(float f) { return Engine::ShortestDecimal(f); }

// Examples: 3.0 prints as 3 and 2.5 stays 2.5. The bound is 2 to the power 53, below which the
// cast to int64_t is exact.
nlohmann::ordered_json NumberJson(double d) {
    // Whole numbers print without ".0" so decoded files read like the authored
    // ones; -0 stays a float so its sign survives.
    if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0 && !(d == 0 && std::signbit(d))) return static_cast<int64_t>(d);
    return d;
}

// The file roots are enough, because Add follows record fields and lists of records down to the
// nested classes. A record reached from none of these must be added here, or MemberTypes returns
// false for it.
ConfigSchema::ConfigSchema() {
    Add<StageConfigData>();
    Add<MerchandiseConfigDataList>();
    Add<CosmeticConfigDataList>();
    Add<StoreConfigDataList>();
    Add<WorldMapConfigDataList>();
    Add<TutorialConfigDataList>();
}

// Built on the first call, which C++ makes thread-safe, and const from then on.
const ConfigSchema& ConfigSchema::Instance() {
    static const ConfigSchema schema;
    return schema;
}

bool ConfigSchema::MemberTypes(std::string_view className, const std::vector<std::string>& memberNames,
                               std::vector<NrbfMemberType>& types) const {
    const NrbfMemberType object{NrbfBinaryType::Object, NrbfPrimitive::None, {}};
    const NrbfMemberType int32{NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}};
    // Every member starts as an object; the branches below overwrite those known to be something
    // else. A name the record does not declare keeps this type.
    types.assign(memberNames.size(), object);
    // A generic list: the array is a record of its own, the counts are bare.
    if (className.starts_with("System.Collections.Generic.List`1[[")) {
        for (size_t i = 0; i < memberNames.size(); ++i)
            if (memberNames[i] == "_size" || memberNames[i] == "_version") types[i] = int32;
        return true;
    }
    // An enumeration: every one of ours is stored as Int32.
    if (memberNames.size() == 1 && memberNames[0] == "value__") {
        types[0] = int32;
        return true;
    }
    // False means the class is unknown. A known class returns true even when some of its member
    // names are not.
    auto it = classes_.find(className);
    if (it == classes_.end()) return false;
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (auto m = it->second.find(memberNames[i]); m != it->second.end()) types[i] = m->second;
    return true;
}

// Builds the paths shown in errors: Join of "a" and "b" gives "a.b", and a third list element
// below it becomes "a.b[2]".
std::string Join(const std::string& path, const char* name) { return path.empty() ? std::string(name) : path + "." + name; }
std::string Index(const std::string& path, size_t i) { return fmt::format("{}[{}]", path, i); }

}  // namespace detail

namespace {

template <class R> nlohmann::ordered_json Normalise(const nlohmann::json& j, const std::string& file) {
    return RecordToJson(RecordFromJson<R>(j, file));
}
template <class R> std::vector<uint8_t> Encode(const nlohmann::json& j, const std::string& file) {
    return RecordToNrbf(RecordFromJson<R>(j, file));
}
// RecordFromNrbf returns a null pointer for a null root; that becomes JSON null here.
template <class R> nlohmann::ordered_json Decode(std::span<const uint8_t> bytes, const std::string& file) {
    auto r = RecordFromNrbf<R>(bytes, file);
    return r ? RecordToJson(*r) : nlohmann::ordered_json();
}
template <class R> constexpr ConfigClass Entry() { return {R::kClassName, &Normalise<R>, &Encode<R>, &Decode<R>}; }

// Nested records have rows too, so one can be converted on its own. A new record class needs a row
// before FindConfigClass can return it.
const ConfigClass kClasses[] = {
    Entry<StageConfigData>(),
    Entry<StageProductConfigData>(),
    Entry<StageUpgradeConfigData>(),
    Entry<RewardData>(),
    Entry<MerchandiseConfigDataList>(),
    Entry<MerchandiseConfigData>(),
    Entry<CosmeticConfigDataList>(),
    Entry<CosmeticConfigData>(),
    Entry<CosmeticAbilityConfigData>(),
    Entry<CosmeticIncomesConfigData>(),
    Entry<CosmeticIncomeQuality>(),
    Entry<StoreConfigDataList>(),
    Entry<StoreConfigData>(),
    Entry<CosmeticRarityRate>(),
    Entry<TutorialConfigDataList>(),
    Entry<TutorialConfig>(),
    Entry<WorldMapConfigDataList>(),
    Entry<WorldMapConfig>(),
    Entry<StageNodeData>(),
};

}  // namespace

std::span<const ConfigClass> ConfigClasses() { return kClasses; }

const ConfigClass* FindConfigClass(std::string_view name) {
    for (const auto& c : kClasses) {
        // For a name without a dot rfind returns npos, and npos + 1 wraps to 0, so the whole name
        // is compared.
        std::string_view simple = c.fullName.substr(c.fullName.rfind('.') + 1);
        if (c.fullName == name || simple == name) return &c;
    }
    return nullptr;
}

// The stream is parsed twice: here to learn the root class, then again inside decode, which knows
// the type.
nlohmann::ordered_json DecodeConfig(std::span<const uint8_t> bytes, const std::string& file) {
    const ConfigClass* cls = nullptr;
    try {
        NrbfDocument doc = NrbfDocument::Parse(bytes, &detail::ConfigSchema::Instance());
        const NrbfObject* root = doc.Root();
        if (!root) return nullptr;
        if (root->kind != NrbfObject::Kind::Class) throw ConfigError(file + ": the root object is not a class record");
        cls = FindConfigClass(doc.ClassOf(*root).name);
        // FindConfigClass accepts simple names as well, so the full name is compared again; a root
        // class without its namespace is refused.
        if (!cls || doc.ClassOf(*root).name != cls->fullName)
            throw ConfigError(fmt::format("{}: root class {} is not a configuration record", file, doc.ClassOf(*root).name));
    } catch (const NrbfError& e) {
        throw ConfigError(file + ": " + e.what());
    }
    return cls->decode(bytes, file);
}

template <class R> std::unique_ptr<R> LoadConfigResource(Engine::Resources& resources, std::string_view path, std::vector<std::string>* nullRecords) {
    // Cleared first because the JSON branch and a null binary root leave the list untouched; old
    // paths would otherwise remain.
    if (nullRecords) nullRecords->clear();
    if (auto file = resources.Locate(path, {".json"})) {
        auto text = resources.LoadText(path, {".json"});
        std::string error;
        auto parsed = Engine::ParseJson(*text, error);
        if (!parsed) throw ConfigError(fmt::format("{}: not valid JSON: {}", *file, error));
        const nlohmann::json& j = *parsed;
        // A file that holds just null gives a null pointer, like a null binary root.
        if (j.is_null()) return nullptr;
        return std::make_unique<R>(RecordFromJson<R>(j, *file));
    }
    if (auto file = resources.Locate(path, {".bytes"})) {
        auto bytes = resources.LoadBytes(path, {".bytes"});
        return RecordFromNrbf<R>(*bytes, *file, nullRecords);
    }
    throw ConfigError(fmt::format("{}: no such configuration file (.json or .bytes) under {}", path, resources.Root()));
}

// The template's body is in this source file, so other files can link against just the types
// instantiated here. A new root type needs its own line.
template std::unique_ptr<StageConfigData> LoadConfigResource<StageConfigData>(Engine::Resources&, std::string_view, std::vector<std::string>*);
template std::unique_ptr<MerchandiseConfigDataList> LoadConfigResource<MerchandiseConfigDataList>(Engine::Resources&, std::string_view, std::vector<std::string>*);
template std::unique_ptr<CosmeticConfigDataList> LoadConfigResource<CosmeticConfigDataList>(Engine::Resources&, std::string_view, std::vector<std::string>*);
template std::unique_ptr<StoreConfigDataList> LoadConfigResource<StoreConfigDataList>(Engine::Resources&, std::string_view, std::vector<std::string>*);
template std::unique_ptr<WorldMapConfigDataList> LoadConfigResource<WorldMapConfigDataList>(Engine::Resources&, std::string_view, std::vector<std::string>*);
template std::unique_ptr<TutorialConfigDataList> LoadConfigResource<TutorialConfigDataList>(Engine::Resources&, std::string_view, std::vector<std::string>*);

}  // namespace Quill::Whiskerdom::Config
