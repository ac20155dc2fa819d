/*
 * Visits the base node's fields first, so links and flags load as for any node.
 */
#include "navigation/PathNode_Employee.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"

WK_REGISTER_COMPONENT(PathNode_Employee)

void PathNode_Employee::VisitFields(Engine::FieldVisitor& v) {
    PathNode::VisitFields(v);
    v.RefList("_NeighborOrderNode", _NeighborOrderNode);
}
