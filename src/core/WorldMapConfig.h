/*
 * Plain data records for the world map: a list of maps, each holding its stage nodes and their
 * positions. Fields hands a visitor each member by reference under a string key, and nested
 * records are reached through the vectors.
 */
#pragma once
#include <cstdint>
#include <vector>

namespace Quill::Whiskerdom::Config {

struct StageNodeData {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.StageNodeData";
    int32_t id = 0;
    float positionX = 0;
    float positionY = 0;

    // A member left out here stays unseen by visitors and keeps its default.
    template <class V> void Fields(V& v) {
        v("id", id);
        v("positionX", positionX);
        v("positionY", positionY);
    }
};

struct WorldMapConfig {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.WorldMapConfig";
    int32_t mapId = 0;
    std::vector<StageNodeData> stages;

    template <class V> void Fields(V& v) {
        v("mapId", mapId);
        v("stages", stages);
    }
};

struct WorldMapConfigDataList {
    static constexpr const char* kClassName = "Quill.Whiskerdom.Config.WorldMapConfigDataList";
    std::vector<WorldMapConfig> dataList;

    template <class V> void Fields(V& v) { v("dataList", dataList); }
};

}  // namespace Quill::Whiskerdom::Config
