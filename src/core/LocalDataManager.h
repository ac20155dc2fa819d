#pragma once
#include <memory>
#include <string>

#include "core/CosmeticConfigData.h"
#include "core/MerchandiseConfigData.h"
#include "core/SingletonMonoDontDestroy.h"
#include "core/SpriteDataAssets.h"
#include "core/StageConfigData.h"
#include "core/StoreConfigData.h"
#include "core/TutorialConfig.h"
#include "core/WorldMapConfig.h"

namespace Quill::Whiskerdom::Manager {

// Owns the configuration records for the whole run and answers lookups.
class LocalDataManager : public Utils::SingletonMonoDontDestroy<LocalDataManager> {
    WK_COMPONENT(LocalDataManager)
public:
    static constexpr const char* kMerchandisePath = "Configs/merchandise_config";
    static constexpr const char* kCosmeticPath = "Configs/cosmetic_config";
    static constexpr const char* kStorePath = "Configs/store_config";
    static constexpr const char* kWorldMapPath = "Configs/worldmap_config";
    static constexpr const char* kTutorialPath = "Configs/tutorial_config";
    static std::string StagePath(int stageId) { return "Configs/Stages/" + std::to_string(stageId); }

    void VisitFields(Engine::FieldVisitor& v) override;

    // Loads the five start-up files in the order merchandise, cosmetic, store,
    // world map, tutorial. Throws Config::ConfigError naming the file.
    void LoadGameConfigData();
    // Throws Config::ConfigError with the first fault `config check` would
    // report about the configuration records, if any.
    void CheckContentRecords();
    // A fresh record each call, never cached; null when the file's root is null.
    std::unique_ptr<Config::StageConfigData> LoadStageConfig(int stageId);

    const Config::MerchandiseConfigData* GetMerchandiseByType(Utils::MerchandiseType type) const;
    // The cosmetic kind with that id, or none.
    const Config::CosmeticConfigData* GetCosmeticById(int32_t cosmeticId) const;
    // The income and level-up row of a rarity at a quality step, or none when
    // the table has no such rarity or step.
    const Config::CosmeticIncomeQuality* GetCosmeticIncome(Utils::CosmeticRarity rarity, int32_t qualityLevel) const;
    const Config::TutorialConfig* GetTutorialConfig(int id) const;
    const Config::WorldMapConfig* GetWorldMapByStage(int stageId) const;

    // Loaded on first use from the path the template gives.
    const Data::SpriteDataAssets& SpriteDataAssets();
    const Config::MerchandiseConfigDataList* MerchandiseConfig() const { return merchandiseConfig_.get(); }
    const Config::CosmeticConfigDataList* CosmeticConfig() const { return cosmeticConfig_.get(); }
    const Config::StoreConfigDataList* StoreConfig() const { return storeConfig_.get(); }
    const Config::WorldMapConfigDataList* WorldMapConfig() const { return worldMapConfig_.get(); }
    const Config::TutorialConfigDataList* TutorialConfig() const { return tutorialConfig.get(); }

    // Lets tests and tools put records in place without files.
    void SetCosmeticConfig(std::unique_ptr<Config::CosmeticConfigDataList> c) { cosmeticConfig_ = std::move(c); }
    void SetMerchandiseConfig(std::unique_ptr<Config::MerchandiseConfigDataList> c) { merchandiseConfig_ = std::move(c); }
    void SetStoreConfig(std::unique_ptr<Config::StoreConfigDataList> c) { storeConfig_ = std::move(c); }
    void SetWorldMapConfig(std::unique_ptr<Config::WorldMapConfigDataList> c) { worldMapConfig_ = std::move(c); }

    std::unique_ptr<Config::TutorialConfigDataList> tutorialConfig;
    std::string spriteDataAssetsPath = "Data/SpriteDataAssets";

private:
    std::unique_ptr<Config::MerchandiseConfigDataList> merchandiseConfig_;
    std::unique_ptr<Config::CosmeticConfigDataList> cosmeticConfig_;
    std::unique_ptr<Config::StoreConfigDataList> storeConfig_;
    std::unique_ptr<Config::WorldMapConfigDataList> worldMapConfig_;
    std::unique_ptr<Data::SpriteDataAssets> spriteDataAssets_;
};

}  // namespace Quill::Whiskerdom::Manager
