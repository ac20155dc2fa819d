#pragma once
#include <cstdint>
#include <vector>

#include "navigation/PathData.h"

// The path maps of one start node. FromIndex is written for readers of the
// file; the loader goes by the record's position instead.
struct PathDataList {
    int32_t FromIndex = 0;
    std::vector<PathData> ListPathData;
};
