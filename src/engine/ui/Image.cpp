/*
 * Turns an image's settings into triangles in the rectangle's local space, and holds the small
 * methods graphics share. BuildMesh first settles the sprite and rectangle, then takes one of
 * three ways: a grid of quads for a sliced sprite with borders, a single quad for a plain image,
 * or a cropped quad or triangle fan for a fill. Fills crop the uv along with the shape, so a
 * partial fill uncovers the sprite instead of squeezing it. The helpers only append to the output,
 * so several meshes can share one vertex list.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDraw.h"
#include "engine/ui/UIFields.h"

namespace Engine {

WK_REGISTER_COMPONENT(Image)

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::VisitFields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
    v.Field("cutOut", cutOut);
}

// Null clears the path. An override stays in place and goes on being the sprite drawn.
void Image::SetSprite(const Sprite* s) { sprite = s ? s->path : std::string(); }

const Sprite* Image::ActiveSprite() const {
    const std::string& path = overrideSprite.empty() ? sprite : overrideSprite;
    if (path.empty()) return nullptr;
    return SpriteLibrary::Of(world()).Get(world(), path);
}

// Goes by the sprite being drawn, so an override's size is used while one is set; without a sprite
// the size stays as it is.
void Image::SetNativeSize() {
    const Sprite* s = ActiveSprite();
    auto* rt = Rect();
    if (s && rt) rt->SetSize(s->pixelSize);
}

namespace {

// Two triangles, both clockwise with y up, sharing the diagonal from bottom-left to top-right.
void Quad(std::vector<UIVertex>& out, Engine::Rect r, Engine::Rect uv) {
    UIVertex a{{r.x, r.y}, {uv.x, uv.y}}, b{{r.x, r.y + r.h}, {uv.x, uv.y + uv.h}},
        c{{r.x + r.w, r.y + r.h}, {uv.x + uv.w, uv.y + uv.h}}, d{{r.x + r.w, r.y}, {uv.x + uv.w, uv.y}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Shrinks r to the sprite's aspect, keeping the pivot's share of the spare room.
Engine::Rect FitAspect(Engine::Rect r, Vec2 spriteSize, Vec2 pivot) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    float aspect = spriteSize.x / spriteSize.y;
    // A 50 by 50 sprite in a 200 by 100 rectangle gets width 100; with pivot.x 0.5, half of the
    // spare 100 goes to the left, so x moves by 50.
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        r.x += (r.w - w) * pivot.x;
        r.w = w;
    } else {
        float h = r.w / aspect;
        r.y += (r.h - h) * pivot.y;
        r.h = h;
    }
    return r;
}

// Point where a ray from c (inside or on the edge of r) at angle deg leaves r.
Vec2 RayExit(Engine::Rect r, Vec2 c, float deg) {
    float dx = std::cos(deg * Deg2Rad), dy = std::sin(deg * Deg2Rad);
    float t = 1e30f;
    // Each test gives the distance to one side the ray heads for, and the smallest is where it
    // leaves. Directions nearly parallel to a side skip it, which avoids dividing by almost zero.
    if (dx > 1e-6f) t = std::min(t, (r.x + r.w - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y + r.h - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    // With no side ahead the ray ends at c itself.
    if (t > 1e29f || t < 0) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

// The part of r swept from angle start through `sweep` degrees (negative:
// clockwise) around c, as a triangle fan; uv follows position over r.
void Wedge(std::vector<UIVertex>& out, Engine::Rect r, Vec2 c, float start, float sweep) {
    if (std::fabs(sweep) < 1e-4f || r.w <= 0 || r.h <= 0) return;
    float dir = sweep < 0 ? -1.0f : 1.0f, span = std::fabs(sweep);
    // Angle of p past start, measured in the sweep's direction and wrapped to 0..360. Sweeping
    // clockwise from 90, a point at 45 degrees gives 45.
    auto rel = [&](Vec2 p) {
        float a = (std::atan2(p.y - c.y, p.x - c.x) * Rad2Deg - start) * dir;
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360 : a;
    };
    std::vector<std::pair<float, Vec2>> pts;
    pts.push_back({0, RayExit(r, c, start)});
    // Corners inside the sweep must become points of the fan; without them a triangle would cut
    // straight across the corner.
    for (Vec2 k : {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x + r.w, r.y}}) {
        // A corner at the centre has no direction. This happens in Radial90, which sweeps around a
        // corner.
        if ((k - c).SqrLength() < 1e-8f) continue;
        float a = rel(k);
        if (a > 1e-4f && a < span - 1e-4f) pts.push_back({a, k});
    }
    pts.push_back({span, RayExit(r, c, start + sweep)});
    // Only the corners are sorted; the two ray ends must stay first and last.
    std::sort(pts.begin() + 1, pts.end() - 1, [](auto& a, auto& b) { return a.first < b.first; });
    auto uv = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.w, (p.y - r.y) / r.h}; };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 a = pts[i].second, b = pts[i + 1].second;
        out.push_back({c, uv(c)});
        out.push_back({a, uv(a)});
        out.push_back({b, uv(b)});
    }
}

}  // namespace

void Image::BuildMesh(std::vector<UIVertex>& out) const {
    auto* rt = Rect();
    if (!rt) return;
    Engine::Rect r = rt->GetRect();
    const Sprite* s = ActiveSprite();
    // Without a sprite the rectangle's own size stands in, so fitting the aspect changes nothing.
    Vec2 spriteSize = s ? s->pixelSize : Vec2{r.w, r.h};

    if (type == ImageType::Sliced && s && s->HasBorder()) {
        float l = s->borderLeft, b = s->borderBottom, rr = s->borderRight, t = s->borderTop;
        // Borders larger than the rectangle shrink together.
        float sx = (l + rr) > r.w && (l + rr) > 0 ? r.w / (l + rr) : 1.0f;
        float sy = (b + t) > r.h && (b + t) > 0 ? r.h / (b + t) : 1.0f;
        // Borders of 30 and 30 in a width of 40 scale by 40/60 to 20 each, leaving a middle column
        // of no width, which the loop skips.
        float xs[4] = {r.x, r.x + l * sx, r.x + r.w - rr * sx, r.x + r.w};
        float ys[4] = {r.y, r.y + b * sy, r.y + r.h - t * sy, r.y + r.h};
        // The uv cuts use the unscaled borders, so shrunken borders still show their whole part of
        // the sprite. A border of 20 on a 100-pixel sprite cuts at 0.2 or 0.8.
        float us[4] = {0, l / s->pixelSize.x, 1 - rr / s->pixelSize.x, 1};
        float vs[4] = {0, b / s->pixelSize.y, 1 - t / s->pixelSize.y, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                Quad(out, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
            }
        return;
    }

    // A sliced image without borders also ends as one quad, but ignores preserveAspect.
    if (preserveAspect && type != ImageType::Sliced) r = FitAspect(r, spriteSize, rt->Pivot());
    if (type != ImageType::Filled) {
        Quad(out, r, {0, 0, 1, 1});
        return;
    }

    // Clamped here too, since fillAmount is a public field that can be set without SetFillAmount.
    float f = Clamp01(fillAmount);
    if (f <= 0) return;
    int origin = fillOrigin;
    float cw = fillClockwise ? -1.0f : 1.0f;  // angles grow counter-clockwise
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            float w = r.w * f;
            // A quarter fill from the right of a 200-wide rectangle is 50 wide, starts at x + 150
            // and shows u from 0.75 to 1. Any origin other than 1 fills from the left.
            if (origin == 1) Quad(out, {r.x + r.w - w, r.y, w, r.h}, {1 - f, 0, f, 1});
            else Quad(out, {r.x, r.y, w, r.h}, {0, 0, f, 1});
            return;
        }
        case FillMethod::Vertical: {
            float h = r.h * f;
            if (origin == 1) Quad(out, {r.x, r.y + r.h - h, r.w, h}, {0, 1 - f, 1, f});
            else Quad(out, {r.x, r.y, r.w, h}, {0, 0, 1, f});
            return;
        }
        case FillMethod::Radial90: {
            // Corners in origin order and the smallest angle of the quarter each one spans.
            static const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float lowEdge[4] = {0, -90, 180, 90};
            int o = std::clamp(origin, 0, 3);
            Vec2 c{r.x + corners[o].x * r.w, r.y + corners[o].y * r.h};
            // A clockwise sweep has to begin at the quarter's upper edge. From the bottom-left
            // corner, half a fill runs from 90 down to 45 degrees.
            float start = fillClockwise ? lowEdge[o] + 90 : lowEdge[o];
            Wedge(out, r, c, start, cw * 90 * f);
            return;
        }
        case FillMethod::Radial180: {
            static const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // The direction from each edge's middle into the rectangle; the half turn reaches 90
            // degrees to either side of it. From the bottom, a clockwise fill runs from 180 down
            // to 0.
            static const float inward[4] = {90, 0, -90, 180};
            int o = std::clamp(origin, 0, 3);
            Vec2 c{r.x + centres[o].x * r.w, r.y + centres[o].y * r.h};
            float start = fillClockwise ? inward[o] + 90 : inward[o] - 90;
            Wedge(out, r, c, start, cw * 180 * f);
            return;
        }
        case FillMethod::Radial360: {
            static const float startAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
            int o = std::clamp(origin, 0, 3);
            // Clockwise from the bottom, a quarter fill covers the bottom-left quarter. At a full
            // turn both ray ends meet, and the four corners between them close the rectangle.
            Wedge(out, r, {r.x + r.w / 2, r.y + r.h / 2}, startAngle[o], cw * 360 * f);
            return;
        }
    }
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("sprite", sprite);
    UIFields::Enum(v, "imageType", type, 3, "0 (simple), 1 (sliced) or 2 (filled)");
    v.Field("preserveAspect", preserveAspect);
    v.Field("fillCenter", fillCenter);
    UIFields::Enum(v, "fillMethod", fillMethod, 5, "0 (horizontal), 1 (vertical), 2 (radial 90), 3 (radial 180) or 4 (radial 360)");
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillAmount", fillAmount);
    // The allowed origins depend on the fill method, so this check has to follow the visits to
    // both fields.
    int maxOrigin = fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical ? 1 : 3;
    if (fillOrigin < 0 || fillOrigin > maxOrigin) throw TemplateError("field 'fillOrigin': expected 0.." + std::to_string(maxOrigin) + " for this fill method");
    // Written as a negated range test so that NaN is refused as well.
    if (!(fillAmount >= 0 && fillAmount <= 1)) throw TemplateError("field 'fillAmount': expected a number from 0 to 1");
}

}  // namespace Engine
