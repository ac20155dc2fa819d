#pragma once
#include <filesystem>
#include <string>

#include "core/CosmeticConfigData.h"
#include "core/MerchandiseConfigData.h"
#include "core/StageConfigData.h"
#include "core/StoreConfigData.h"
#include "core/TutorialConfig.h"
#include "core/WorldMapConfig.h"

namespace TestSupport {

// The root record class of a shipped configuration file, by where it lies
// under Configs/; null for a file that is not one.
inline const char* ConfigRootFor(const std::filesystem::path& p) {
    using namespace Quill::Whiskerdom::Config;
    const std::string name = p.stem().string();
    if (p.parent_path().filename() == "Stages") return StageConfigData::kClassName;
    if (name == "merchandise_config") return MerchandiseConfigDataList::kClassName;
    if (name == "cosmetic_config") return CosmeticConfigDataList::kClassName;
    if (name == "store_config") return StoreConfigDataList::kClassName;
    if (name == "worldmap_config") return WorldMapConfigDataList::kClassName;
    if (name == "tutorial_config") return TutorialConfigDataList::kClassName;
    return nullptr;
}

}  // namespace TestSupport
