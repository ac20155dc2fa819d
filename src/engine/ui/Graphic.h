#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas. It fills its object's RectTransform.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Takes part in pointer ray casts (clicks, drags, pointer-over-UI).
    bool raycastTarget = true;
    // Draws only outside the masks above it, like a stencil cut-out (a
    // darkened screen with a hole where the mask is). It is hit only there too.
    bool cutOut = false;

    void SetColor(Color c) { color = c; }
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // Colour multiplied in by a selectable's transition (a pressed button); not authored.
    Color tint = Color::White();
    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

    RectTransform* Rect() const;
    // The nearest canvas above (or on) this object; null outside any canvas.
    Canvas* GetCanvas() const;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace Engine
