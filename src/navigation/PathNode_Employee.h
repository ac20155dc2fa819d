#pragma once
#include "navigation/PathNode.h"

// A node of the employees' graphs. The second list is authored with the
// template but not read by the navigation.
class PathNode_Employee : public PathNode {
    WK_COMPONENT(PathNode_Employee)
public:
    void VisitFields(Engine::FieldVisitor& v) override;
    std::vector<PathNode*>& GetListNeighborOrderNode() { return _NeighborOrderNode; }

private:
    std::vector<PathNode*> _NeighborOrderNode;
};
