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
