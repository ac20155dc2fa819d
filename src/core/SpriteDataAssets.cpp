/*
 * Loads the sprite table from JSON and answers picture lookups from it. Load finds the file,
 * parses it, builds the record and tests the rarity colours, throwing ConfigError when a step
 * fails, so a caller gets either a whole table or none. The lookups are linear searches through
 * First, followed by At where an entry holds a list of pictures. They return references, either
 * into the table or to the shared kNone. AllSprites flattens the same lists into pairs of field
 * name and path.
 */
#include "core/SpriteDataAssets.h"

#include <fmt/format.h>

#include "core/ConfigCodec.h"
#include "engine/JsonText.h"
#include "engine/Resources.h"

namespace Quill::Whiskerdom::Data {

namespace {

// The lookups return const references, so a miss needs a string that outlives the call. This one
// is shared by all of them, and callers cannot tell a missing entry from a missing index by it.
const std::string kNone;

// Returns a pointer into the list, or null when nothing matches. With duplicate keys the earlier
// entry wins and the later one is never reached. The pointer holds only while the vector is not
// changed.
template <class List, class Pred> const auto* First(const List& list, Pred pred) {
    for (const auto& e : list)
        if (pred(e)) return &e;
    // The cast gives both returns the same type. A bare nullptr would have a type of its own, and
    // the deduced return type would not compile.
    return static_cast<const typename List::value_type*>(nullptr);
}

// Bounds-checked access: with three pictures, indexes 0 to 2 give a picture, while -1 and 3 give
// kNone. The sign is tested before the cast, because a negative int turns into a huge size_t.
const std::string& At(const std::vector<std::string>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : kNone;
}

}  // namespace

std::unique_ptr<SpriteDataAssets> SpriteDataAssets::Load(Engine::Resources& resources, std::string_view path) {
    // The located name is kept for the error messages below, so they point at the file found and
    // not just at the resource path.
    auto file = resources.Locate(path, {".json"});
    if (!file) throw Config::ConfigError(fmt::format("{}: no such sprite table under {}", path, resources.Root()));
    std::string error;
    auto parsed = Engine::ParseJson(*resources.LoadText(path, {".json"}), error);
    if (!parsed) throw Config::ConfigError(fmt::format("{}: not valid JSON: {}", *file, error));
    const nlohmann::json& j = *parsed;
    auto table = std::make_unique<SpriteDataAssets>(Config::RecordFromJson<SpriteDataAssets>(j, *file));
    // The parsed colour is thrown away here; the loop only turns bad text into an error at load
    // time, with the index of the entry. GetCosmeticRarityColor relies on this and ignores the
    // result of FromHex.
    for (size_t i = 0; i < table->cosmeticRaritySprites.size(); ++i) {
        Engine::Color c;
        if (!Engine::Color::FromHex(table->cosmeticRaritySprites[i].cosmeticRarityColor.c_str(), c))
            throw Config::ConfigError(fmt::format("{}: cosmeticRaritySprites[{}].cosmeticRarityColor: expected a colour like #rrggbbaa, found \"{}\"",
                                                  *file, i, table->cosmeticRaritySprites[i].cosmeticRarityColor));
    }
    return table;
}

const std::string& SpriteDataAssets::GetProductSprite(Utils::ProductType type) const {
    auto* e = First(productSprites, [&](const ProductSprite& s) { return s.productType == type; });
    return e ? e->productSprite : kNone;
}

// Two steps can miss: the type may have no entry, or its entry may have too few pictures. Both
// give kNone. The cosmetic type and rarity lookups work the same way.
const std::string& SpriteDataAssets::GetMerchandiseSprite(Utils::MerchandiseType type, int index) const {
    auto* e = First(merchandiseSprites, [&](const MerchandiseSprite& s) { return s.merchandiseType == type; });
    return e ? At(e->merchandiseTypeSprites, index) : kNone;
}

const std::string& SpriteDataAssets::GetCosmeticSprite(int32_t id) const {
    auto* e = First(cosmeticSprites, [&](const CosmeticSprite& s) { return s.cosmeticId == id; });
    return e ? e->cosmeticSprite : kNone;
}

const std::string& SpriteDataAssets::GetCosmeticTypeSprite(Utils::CosmeticType type, int index) const {
    auto* e = First(cosmeticTypeSprites, [&](const CosmeticTypeSprite& s) { return s.cosmeticType == type; });
    return e ? At(e->cosmeticTypeSprite, index) : kNone;
}

const std::string& SpriteDataAssets::GetCosmeticRaritySprite(Utils::CosmeticRarity rarity, int index) const {
    auto* e = First(cosmeticRaritySprites, [&](const CosmeticRaritySprite& s) { return s.rarity == rarity; });
    return e ? At(e->cosmeticRaritySprites, index) : kNone;
}

// Parses the text again on each call. White is set first, so a rarity without an entry still gives
// a usable colour.
Engine::Color SpriteDataAssets::GetCosmeticRarityColor(Utils::CosmeticRarity rarity) const {
    auto* e = First(cosmeticRaritySprites, [&](const CosmeticRaritySprite& s) { return s.rarity == rarity; });
    Engine::Color c = Engine::Color::White();
    if (e) Engine::Color::FromHex(e->cosmeticRarityColor.c_str(), c);
    return c;
}

const std::string& SpriteDataAssets::GetCosmeticQualitySprite(int32_t qualityLevel) const {
    auto* e = First(cosmeticQualitySprites, [&](const CosmeticQualitySprite& s) { return s.qualityLevel == qualityLevel; });
    return e ? e->qualitySprite : kNone;
}

const std::string& SpriteDataAssets::GetUpgradeSpriteByType(Utils::ShopUpgradeType type) const {
    auto* e = First(upgradeSprites, [&](const UpgradeStageSprite& s) { return s.type == type; });
    return e ? e->sprite : kNone;
}

// A stage has one entry with two pictures, and isOff picks between them. The path is empty for an
// unknown stage and also where the entry leaves that picture blank.
const std::string& SpriteDataAssets::GetStageIconById(int32_t stageId, bool isOff) const {
    auto* e = First(stageIcons, [&](const StageItemSprite& s) { return s.stageId == stageId; });
    return e ? (isOff ? e->offSprite : e->onSprite) : kNone;
}

const std::string& SpriteDataAssets::GetRewardSprite(Utils::RewardType type) const {
    auto* e = First(rewardIcons, [&](const RewardItemSprite& s) { return s.type == type; });
    return e ? e->sprite : kNone;
}

// Paths are copied, so the result stays valid after the table is gone. Blank paths are listed too.
// The lists are written out by hand, so a new sprite list must be added here as well as in Fields.
std::vector<std::pair<std::string, std::string>> SpriteDataAssets::AllSprites() const {
    std::vector<std::pair<std::string, std::string>> out;
    auto add = [&](std::string field, const std::string& path) { out.emplace_back(std::move(field), path); };
    for (size_t i = 0; i < productSprites.size(); ++i) add(fmt::format("productSprites[{}].productSprite", i), productSprites[i].productSprite);
    for (size_t i = 0; i < merchandiseSprites.size(); ++i)
        for (size_t k = 0; k < merchandiseSprites[i].merchandiseTypeSprites.size(); ++k)
            add(fmt::format("merchandiseSprites[{}].merchandiseTypeSprites[{}]", i, k), merchandiseSprites[i].merchandiseTypeSprites[k]);
    for (size_t i = 0; i < cosmeticSprites.size(); ++i) add(fmt::format("cosmeticSprites[{}].cosmeticSprite", i), cosmeticSprites[i].cosmeticSprite);
    for (size_t i = 0; i < cosmeticTypeSprites.size(); ++i)
        for (size_t k = 0; k < cosmeticTypeSprites[i].cosmeticTypeSprite.size(); ++k)
            add(fmt::format("cosmeticTypeSprites[{}].cosmeticTypeSprite[{}]", i, k), cosmeticTypeSprites[i].cosmeticTypeSprite[k]);
    for (size_t i = 0; i < cosmeticRaritySprites.size(); ++i)
        for (size_t k = 0; k < cosmeticRaritySprites[i].cosmeticRaritySprites.size(); ++k)
            add(fmt::format("cosmeticRaritySprites[{}].cosmeticRaritySprites[{}]", i, k), cosmeticRaritySprites[i].cosmeticRaritySprites[k]);
    for (size_t i = 0; i < cosmeticQualitySprites.size(); ++i)
        add(fmt::format("cosmeticQualitySprites[{}].qualitySprite", i), cosmeticQualitySprites[i].qualitySprite);
    for (size_t i = 0; i < upgradeSprites.size(); ++i) add(fmt::format("upgradeSprites[{}].sprite", i), upgradeSprites[i].sprite);
    // Each stage icon gives two rows: the second entry yields "stageIcons[1].onSprite" and then
    // "stageIcons[1].offSprite".
    for (size_t i = 0; i < stageIcons.size(); ++i) {
        add(fmt::format("stageIcons[{}].onSprite", i), stageIcons[i].onSprite);
        add(fmt::format("stageIcons[{}].offSprite", i), stageIcons[i].offSprite);
    }
    for (size_t i = 0; i < rewardIcons.size(); ++i) add(fmt::format("rewardIcons[{}].sprite", i), rewardIcons[i].sprite);
    return out;
}

}  // namespace Quill::Whiskerdom::Data
