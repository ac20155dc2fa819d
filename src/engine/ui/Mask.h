#pragma once
#include "engine/Component.h"

namespace Engine {

// Clips what lies beneath its object to the object's rectangle, for drawing
// and for pointer hits. The object's own graphic is drawn unless
// showMaskGraphic is off. (The cut is the rectangle; a sprite's transparent
// corners do not cut.)
class Mask final : public Component {
    WK_COMPONENT(Mask)
public:
    bool showMaskGraphic = true;
    void VisitFields(FieldVisitor& v) override;
};

// Clips to the rectangle without needing a graphic (the usual scroll viewport).
class RectMask final : public Component {
    WK_COMPONENT(RectMask)
public:
};

}  // namespace Engine
