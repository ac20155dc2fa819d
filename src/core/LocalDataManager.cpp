/*
 * Loads the game's configuration records through the world's resources and keeps them in members
 * that the lookup methods search. LoadGameConfigData has to run, or the setters be used, before
 * lookups can find anything; until then they return null. Stage records are handed to the caller
 * instead of being kept, and the sprite data is loaded only when first requested.
 */
#include "core/LocalDataManager.h"

#include <fmt/format.h>

#include "core/ConfigCheck.h"
#include "core/ConfigCodec.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(LocalDataManager)

void LocalDataManager::VisitFields(Engine::FieldVisitor& v) {
    // The key differs from the member's name: templates set the path under "spriteDataAssets", so
    // renaming the key would leave the default path in force.
    v.Field("spriteDataAssets", spriteDataAssetsPath);
}

// Each list is assigned as soon as it is loaded, so an exception part way leaves the earlier lists
// replaced and the later ones as they were.
void LocalDataManager::LoadGameConfigData() {
    auto& res = world().GetResources();
    merchandiseConfig_ = Config::LoadConfigResource<Config::MerchandiseConfigDataList>(res, kMerchandisePath);
    cosmeticConfig_ = Config::LoadConfigResource<Config::CosmeticConfigDataList>(res, kCosmeticPath);
    storeConfig_ = Config::LoadConfigResource<Config::StoreConfigDataList>(res, kStorePath);
    worldMapConfig_ = Config::LoadConfigResource<Config::WorldMapConfigDataList>(res, kWorldMapPath);
    tutorialConfig = Config::LoadConfigResource<Config::TutorialConfigDataList>(res, kTutorialPath);
}

void LocalDataManager::CheckContentRecords() {
    const auto faults = Config::CheckConfigRecords(world().GetResources());
    if (faults.empty()) return;
    // Three faults give the text of the first followed by "(and 2 more; ...)"; a single fault is
    // thrown with its text unchanged.
    throw Config::ConfigError(faults.size() == 1 ? faults.front()
                                                 : fmt::format("{} (and {} more; 'whiskerdom config check' lists them)", faults.front(),
                                                               faults.size() - 1));
}

std::unique_ptr<Config::StageConfigData> LocalDataManager::LoadStageConfig(int stageId) {
    return Config::LoadConfigResource<Config::StageConfigData>(world().GetResources(), StagePath(stageId));
}

// Null means either that no list is loaded or that no entry has the type. The pointer leads into
// the loaded list, so it dangles once that list is replaced.
const Config::MerchandiseConfigData* LocalDataManager::GetMerchandiseByType(Utils::MerchandiseType type) const {
    if (!merchandiseConfig_) return nullptr;
    for (const auto& m : merchandiseConfig_->dataList)
        if (m.type == type) return &m;
    return nullptr;
}

const Config::CosmeticConfigData* LocalDataManager::GetCosmeticById(int32_t cosmeticId) const {
    if (!cosmeticConfig_) return nullptr;
    for (const auto& c : cosmeticConfig_->dataList)
        if (c.id == cosmeticId) return &c;
    return nullptr;
}

const Config::CosmeticIncomeQuality* LocalDataManager::GetCosmeticIncome(Utils::CosmeticRarity rarity, int32_t qualityLevel) const {
    if (!cosmeticConfig_) return nullptr;
    for (const auto& income : cosmeticConfig_->incomes)
        if (income.rarity == rarity) {
            // Quality steps count from 0: a row with three qualities accepts 0 to 2. The search
            // ends at the first row of the rarity, even when the step is out of range.
            if (qualityLevel < 0 || static_cast<size_t>(qualityLevel) >= income.qualities.size()) return nullptr;
            return &income.qualities[static_cast<size_t>(qualityLevel)];
        }
    return nullptr;
}

const Config::TutorialConfig* LocalDataManager::GetTutorialConfig(int id) const {
    if (!tutorialConfig) return nullptr;
    for (const auto& t : tutorialConfig->dataList)
        if (t.id == id) return &t;
    return nullptr;
}

// Returns the map that contains the stage, not the stage's node; if two maps list the same id, the
// first wins.
const Config::WorldMapConfig* LocalDataManager::GetWorldMapByStage(int stageId) const {
    if (!worldMapConfig_) return nullptr;
    for (const auto& map : worldMapConfig_->dataList)
        for (const auto& node : map.stages)
            if (node.id == stageId) return &map;
    return nullptr;
}

const Data::SpriteDataAssets& LocalDataManager::SpriteDataAssets() {
    // Changing spriteDataAssetsPath after this load has no effect, because the loaded object is
    // kept.
    if (!spriteDataAssets_) spriteDataAssets_ = Data::SpriteDataAssets::Load(world().GetResources(), spriteDataAssetsPath);
    return *spriteDataAssets_;
}

}  // namespace Quill::Whiskerdom::Manager
