#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"

namespace Quill::Whiskerdom::Config {

struct TutorialConfig {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.TutorialConfig";
    int32_t id = 0;
    int32_t nextId = 0;
    TutorialType type = TutorialType::CameraFocus;
    int32_t stageId = 0;
    bool setParent = false;
    std::string param;  // the target, fields separated by "|"
    bool toHomeScreen = false;

    // The game triggers the steps from the first up to the one before the
    // end; reaching the end opens every feature.
    static constexpr int32_t kFirstStep = 1001;
    static constexpr int32_t kEndStep = 1021;
    // On the first shop the steps before this one walk the player through
    // its first purchases; from it on they lead to the next shop.
    static constexpr int32_t kFirstShopMoveOn = 1010;
    // How many "|"-separated fields a step's param holds for its type.
    static constexpr size_t FieldsFor(TutorialType t) { return t == TutorialType::ObjectInteraction ? 4 : 2; }
    // The first stage whose HUD shows what a step points at: the Goods open
    // on the second shop, the store and the Style screen on the fourth.
    static constexpr int32_t FirstStageFor(int32_t id) { return id >= 1014 ? 4 : id >= 1012 ? 2 : 1; }

    template <class V> void Fields(V& v) {
        v("id", id);
        v("nextId", nextId);
        v("type", type);
        v("stageId", stageId);
        v("setParent", setParent);
        v("param", param);
        v("toHomeScreen", toHomeScreen);
    }
};

struct TutorialConfigDataList {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.TutorialConfigDataList";
    std::vector<TutorialConfig> dataList;

    template <class V> void Fields(V& v) { v("dataList", dataList); }
};

}  // namespace Quill::Whiskerdom::Config
