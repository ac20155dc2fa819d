/*
 * Declares the sprite table as plain records, one kind per sort of picture, gathered as vectors in
 * SpriteDataAssets. Each record pairs a key, such as an enum value or id, with one or more paths,
 * and its Fields template hands the members to a visitor under their text names. Load fills a
 * table this way, and the const lookups then search the vectors. Nothing here enforces unique
 * keys, so the order of entries decides between duplicates.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/Math.h"

namespace Engine {
// Load takes Resources only by reference, so this declaration is enough and the header need not
// include the engine's resource code.
class Resources;
}

// The table that maps game identifiers to pictures. Pictures are sprite
// resource paths ("Sprites/Products/HPPotion"); colours are "#rrggbbaa" text.
namespace Quill::Whiskerdom::Data {

// The pattern shared by the records below: defaults for the members, and Fields to present them to
// any visitor. A member left out of Fields is not seen by the visitor, and the text keys must stay
// in step with the data.
struct ProductSprite {
    static constexpr const char* kClassName = "ProductSprite";
    Utils::ProductType productType = Utils::ProductType::None;
    std::string productSprite;
    template <class V> void Fields(V& v) { v("productType", productType); v("productSprite", productSprite); }
};
// One type can have several pictures. Their order matters, since callers pick one by its
// zero-based position.
struct MerchandiseSprite {
    static constexpr const char* kClassName = "MerchandiseSprite";
    Utils::MerchandiseType merchandiseType = Utils::MerchandiseType::IncreaseTipRate;
    std::vector<std::string> merchandiseTypeSprites;
    template <class V> void Fields(V& v) { v("merchandiseType", merchandiseType); v("merchandiseTypeSprites", merchandiseTypeSprites); }
};
struct CosmeticSprite {
    static constexpr const char* kClassName = "CosmeticSprite";
    int32_t cosmeticId = 0;
    std::string cosmeticSprite;
    template <class V> void Fields(V& v) { v("cosmeticId", cosmeticId); v("cosmeticSprite", cosmeticSprite); }
};
struct CosmeticTypeSprite {
    static constexpr const char* kClassName = "CosmeticTypeSprite";
    Utils::CosmeticType cosmeticType = Utils::CosmeticType::Hat;
    std::vector<std::string> cosmeticTypeSprite;
    template <class V> void Fields(V& v) { v("cosmeticType", cosmeticType); v("cosmeticTypeSprite", cosmeticTypeSprite); }
};
// Holds both the pictures and the colour of a rarity, so the two lookups by rarity read the same
// entry.
struct CosmeticRaritySprite {
    static constexpr const char* kClassName = "CosmeticRaritySprite";
    Utils::CosmeticRarity rarity = Utils::CosmeticRarity::Common;
    std::vector<std::string> cosmeticRaritySprites;
    // White, the same colour that a rarity without an entry gets. Load rejects a table whose text
    // here cannot be read as a colour.
    std::string cosmeticRarityColor = "#ffffffff";
    template <class V> void Fields(V& v) {
        v("rarity", rarity);
        v("cosmeticRaritySprites", cosmeticRaritySprites);
        v("cosmeticRarityColor", cosmeticRarityColor);
    }
};
// The level is matched exactly, not as a threshold: with entries for levels 1 and 3, asking for
// level 2 gives an empty path.
struct CosmeticQualitySprite {
    static constexpr const char* kClassName = "CosmeticQualitySprite";
    int32_t qualityLevel = 0;
    std::string qualitySprite;
    template <class V> void Fields(V& v) { v("qualityLevel", qualityLevel); v("qualitySprite", qualitySprite); }
};
struct UpgradeStageSprite {
    static constexpr const char* kClassName = "UpgradeStageSprite";
    Utils::ShopUpgradeType type = Utils::ShopUpgradeType::AddCustomer;
    std::string sprite;
    template <class V> void Fields(V& v) { v("type", type); v("sprite", sprite); }
};
// The on and off pictures are separate paths, and neither stands in for the other when one is
// blank.
struct StageItemSprite {
    static constexpr const char* kClassName = "StageItemSprite";
    int32_t stageId = 0;
    std::string onSprite;
    std::string offSprite;
    template <class V> void Fields(V& v) { v("stageId", stageId); v("onSprite", onSprite); v("offSprite", offSprite); }
};
struct RewardItemSprite {
    static constexpr const char* kClassName = "RewardItemSprite";
    Utils::RewardType type = Utils::RewardType::Diamond;
    std::string sprite;
    template <class V> void Fields(V& v) { v("type", type); v("sprite", sprite); }
};

// Owns every record of the table. The vectors are public and the lookups return references into
// them, so changing a vector while a returned path is in use can leave that reference dangling.
class SpriteDataAssets {
public:
    static constexpr const char* kClassName = "SpriteDataAssets";

    std::vector<ProductSprite> productSprites;
    std::vector<MerchandiseSprite> merchandiseSprites;
    std::vector<CosmeticSprite> cosmeticSprites;
    std::vector<CosmeticTypeSprite> cosmeticTypeSprites;
    std::vector<CosmeticRaritySprite> cosmeticRaritySprites;
    std::vector<CosmeticQualitySprite> cosmeticQualitySprites;
    std::vector<UpgradeStageSprite> upgradeSprites;
    std::vector<StageItemSprite> stageIcons;
    std::vector<RewardItemSprite> rewardIcons;

    // These keys are also the names that AllSprites puts in front of its indexes. Renaming one
    // here means renaming it there, or the reported field no longer matches the data.
    template <class V> void Fields(V& v) {
        v("productSprites", productSprites);
        v("merchandiseSprites", merchandiseSprites);
        v("cosmeticSprites", cosmeticSprites);
        v("cosmeticTypeSprites", cosmeticTypeSprites);
        v("cosmeticRaritySprites", cosmeticRaritySprites);
        v("cosmeticQualitySprites", cosmeticQualitySprites);
        v("upgradeSprites", upgradeSprites);
        v("stageIcons", stageIcons);
        v("rewardIcons", rewardIcons);
    }

    // Reads the table; throws ConfigError naming the file and field.
    static std::unique_ptr<SpriteDataAssets> Load(Engine::Resources& resources, std::string_view path);

    // Each lookup takes the first matching entry; a missing entry or index
    // gives an empty path (and white for the colour) rather than failing.
    const std::string& GetProductSprite(Utils::ProductType type) const;
    // The index is zero-based within the first entry for the type. A negative or too large index
    // is allowed and gives an empty path.
    const std::string& GetMerchandiseSprite(Utils::MerchandiseType type, int index) const;
    const std::string& GetCosmeticSprite(int32_t id) const;
    const std::string& GetCosmeticTypeSprite(Utils::CosmeticType type, int index) const;
    const std::string& GetCosmeticRaritySprite(Utils::CosmeticRarity rarity, int index) const;
    // Returned by value, unlike the paths, because the table stores the colour only as text.
    Engine::Color GetCosmeticRarityColor(Utils::CosmeticRarity rarity) const;
    const std::string& GetCosmeticQualitySprite(int32_t qualityLevel) const;
    const std::string& GetUpgradeSpriteByType(Utils::ShopUpgradeType type) const;
    // True for isOff selects offSprite, false selects onSprite.
    const std::string& GetStageIconById(int32_t stageId, bool isOff) const;
    const std::string& GetRewardSprite(Utils::RewardType type) const;

    // Every picture path in the table, with the field it came from.
    std::vector<std::pair<std::string, std::string>> AllSprites() const;
};

}  // namespace Quill::Whiskerdom::Data
