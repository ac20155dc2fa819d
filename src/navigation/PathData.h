#pragma once
#include <cstdint>
#include <vector>

// One stored path of a path-map file: its destination and every node index of
// the path, start node first.
struct PathData {
    int32_t ToIndex = 0;
    std::vector<int32_t> ListNodeIndex;
};
