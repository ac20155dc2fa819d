#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace Engine {

struct Sprite;
struct UIVertex;

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// Where a fill starts (fillOrigin):
//   Horizontal: 0 left, 1 right.           Vertical: 0 bottom, 1 top.
//   Radial90: corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
//   Radial180: edge 0 bottom, 1 left, 2 top, 3 right.
//   Radial360: 0 bottom, 1 right, 2 top, 3 left.
// Radial fills sweep clockwise unless fillClockwise is false.

// A sprite (or, without one, a plain colour) stretched over the rectangle.
class Image final : public Graphic {
    WK_COMPONENT(Image)
public:
    std::string sprite;          // resource path, "Sprites/UI/ButtonGreen"; empty: plain colour
    // Shown instead of sprite while set (a button's pressed or disabled look), not authored.
    std::string overrideSprite;
    ImageType type = ImageType::Simple;  // authored as "imageType" ("type" names the component)
    bool preserveAspect = false;  // Simple and Filled: fit the sprite inside the rectangle
    bool fillCenter = true;       // Sliced: draw the middle
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;

    void SetSprite(std::string path) { sprite = std::move(path); }
    void SetSprite(const Sprite* s);
    // The sprite drawn (the override when set); null without one. A missing
    // file throws ContentError naming it.
    const Sprite* ActiveSprite() const;
    void SetFillAmount(float f) { fillAmount = Clamp01(f); }
    // Sizes the rectangle to the sprite's pixels (canvas units at the reference).
    void SetNativeSize();

    // Triangles in local space (pivot at the origin), uv over the whole sprite
    // with (0, 0) at its bottom-left; appended to out.
    void BuildMesh(std::vector<UIVertex>& out) const;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace Engine
