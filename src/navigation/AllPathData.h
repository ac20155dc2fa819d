#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "navigation/PathDataList.h"

// A path-map file that cannot be read; the text names the file and the fault.
class PathMapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A graph's path-map file: one record per node, in node-index order.
struct AllPathData {
    std::vector<PathDataList> AllListData;

    // Reads the JSON text; throws PathMapError naming `file` and the first fault.
    static AllPathData Parse(const std::string& text, const std::string& file);
    // The JSON text, keys in record order.
    std::string ToText() const;
};
