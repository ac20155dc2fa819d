/*
 * Plays a skeletal animation inside the UI and gives out its current pose as textured quads. The
 * fields name what to load and the player holds the running state. Update moves that state on, and
 * ForEachQuad reads the pose when the draw list is built.
 */
#include "engine/ui/SkeletonGraphic.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "engine/ui/UIDraw.h"

namespace Engine {

WK_REGISTER_COMPONENT(SkeletonGraphic)

void SkeletonGraphic::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("skeleton", skeleton);
    v.Field("skin", skin);
    v.Field("animation", animation);
    v.Field("loop", loop);
    v.Field("timeScale", timeScale);
    v.Field("unitSize", unitSize);
}

void SkeletonGraphic::Initialize() { player_.Load(world(), skeleton, skin, animation, loop); }

// Loads first, so it works before Awake has run. The skin field takes the new name only after the
// player accepts it.
bool SkeletonGraphic::SetSkin(std::string_view name) {
    Initialize();
    if (!player_.SetSkin(name)) return false;
    skin = std::string(name);
    return true;
}

std::shared_ptr<TrackEntry> SkeletonGraphic::SetAnimation(std::string_view name, bool loopIt, int track) {
    Initialize();
    return player_.SetAnimation(track, name, loopIt);
}

// Loading screens run while the game's clock may stand still.
void SkeletonGraphic::Update() { player_.Advance(world().GetTime().UnscaledDeltaTime() * timeScale); }

void SkeletonGraphic::ForEachQuad(const std::function<void(const Sprite&, std::vector<UIVertex>&&, Color)>& fn) const {
    const Affine toLocal = Affine::TRS({0, 0}, 0, {unitSize, unitSize});
    player_.ForEachAttachment(world(), [&](const Sprite& sprite, const Affine& skel, const Color& sc) {
        // The scale goes on after the attachment's own transform: with unitSize 100, skeleton
        // point (1, 2) lands at (100, 200).
        const Affine m = toLocal * skel;
        const Vec2 size = sprite.Size();
        const float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
        const float x1 = x0 + size.x, y1 = y0 + size.y;
        const UIVertex bl{m.Apply({x0, y0}), {0, 0}}, tl{m.Apply({x0, y1}), {0, 1}}, tr{m.Apply({x1, y1}), {1, 1}}, br{m.Apply({x1, y0}), {1, 0}};
        fn(sprite, {bl, tl, tr, bl, tr, br}, Color{color.r * sc.r, color.g * sc.g, color.b * sc.b, color.a * sc.a});
    });
}

}  // namespace Engine
