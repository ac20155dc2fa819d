/*
 * Keeps a path as a growing list of steps, where a missing list counts as a path without nodes.
 */
#include "navigation/PathResult.h"

#include "navigation/PathNode.h"

void PathResult::AddNode(const PathNodeProcess& node) {
    if (!_ListPath) _ListPath.emplace();
    _ListPath->push_back(node.Step());
}

bool PathResult::CheckPath(const PathNode* node) const {
    if (!_ListPath) return true;
    for (const PathNodeProcess& e : *_ListPath)
        if (e._MainNode == node) return false;
    return true;
}

// Entries made from a stored path map carry -1 each, so three of them give -3, which cannot be
// compared with a searched path's score.
float PathResult::GetScore() const {
    float sum = 0;
    if (_ListPath)
        for (const PathNodeProcess& e : *_ListPath) sum += e._Score;
    return sum;
}

std::string PathResult::ToText() const {
    if (Empty()) return "Empty path";
    std::string text;
    for (const PathNodeProcess& e : *_ListPath) {
        if (!text.empty()) text += " _ ";
        text += e._MainNode ? e._MainNode->gameObject().Name() : std::string("?");
    }
    return text;
}
