#pragma once
#include "core/Enums.h"
#include "engine/Math.h"

// What the path follower asks of the character it moves. The character
// component on the follower's object implements it.
class PathWalker {
public:
    virtual ~PathWalker() = default;

    // Facing and walk animation from the direction of the current path segment.
    virtual void CalcDirection(Engine::Vec3 dir) = 0;
    virtual void SetDirectionWalk(Quill::Whiskerdom::Utils::Direction currentDirection,
                                  Quill::Whiskerdom::Controller::CharacterWalkType walkType) = 0;

    // Door points switch the drawing layer of plain employees and the main
    // character only (true: drawn with the customers).
    virtual bool ChangesLayerAtDoors() const { return false; }
    virtual void ChangeLayer(bool /*toCustomer*/) {}

    // Turn points are for cargo customers only.
    virtual bool TurnsAtTurnPoints() const { return false; }
    virtual void SetTurn() {}
};
