#pragma once
#include <optional>
#include <string>
#include <vector>

#include "navigation/PathNodeProcess.h"

// A path: its entries from the start node to the destination.
class PathResult {
public:
    PathResult() = default;

    // Appends an entry (its step only), creating the list if there is none.
    void AddNode(const PathNodeProcess& node);
    // True when no entry of the path stands for this node.
    bool CheckPath(const PathNode* node) const;
    // Sum of the entries' scores.
    float GetScore() const;
    // Node names joined by " _ ", or "Empty path".
    std::string ToText() const;

    size_t Count() const { return _ListPath ? _ListPath->size() : 0; }
    bool Empty() const { return Count() == 0; }

    // None until the first append.
    std::optional<std::vector<PathNodeProcess>> _ListPath;
};
