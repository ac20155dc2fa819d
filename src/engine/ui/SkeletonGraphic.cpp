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

void SkeletonGraphic::Initialize() {
    if (skeleton_ || skeleton.empty()) return;
    auto data = SkeletonLibrary::Of(world()).Get(world(), skeleton);
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    if (!skin.empty()) skeleton_->SetSkin(skin);
    if (!animation.empty()) state_->SetAnimation(0, animation, loop);
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

bool SkeletonGraphic::SetSkin(std::string_view name) {
    Initialize();
    if (!skeleton_ || !skeleton_->SetSkin(name)) return false;
    skin = std::string(name);
    return true;
}

std::shared_ptr<TrackEntry> SkeletonGraphic::SetAnimation(std::string_view name, bool loopIt, int track) {
    Initialize();
    return state_ ? state_->SetAnimation(track, name, loopIt) : nullptr;
}

void SkeletonGraphic::Update() {
    if (!skeleton_) return;
    // Loading screens run while the game's clock may stand still.
    state_->Update(world().GetTime().UnscaledDeltaTime() * timeScale);
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonGraphic::ForEachQuad(const std::function<void(const Sprite&, std::vector<UIVertex>&&, Color)>& fn) const {
    if (!skeleton_) return;
    auto& lib = SpriteLibrary::Of(world());
    const Affine toLocal = Affine::TRS({0, 0}, 0, {unitSize, unitSize});
    const auto& slots = skeleton_->Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const AttachmentData* att = skeleton_->CurrentAttachment(i);
        if (!att) continue;
        const Sprite* sprite = lib.Get(world(), att->sprite);
        const Bone& bone = skeleton_->Bones()[slots[i].data->bone];
        const Affine m = toLocal * bone.world * Affine::TRS({att->x, att->y}, att->rotation, {att->scaleX, att->scaleY});
        const Vec2 size = sprite->Size();
        const float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
        const float x1 = x0 + size.x, y1 = y0 + size.y;
        const UIVertex bl{m.Apply({x0, y0}), {0, 0}}, tl{m.Apply({x0, y1}), {0, 1}}, tr{m.Apply({x1, y1}), {1, 1}}, br{m.Apply({x1, y0}), {1, 0}};
        const Color& sc = slots[i].color;
        fn(*sprite, {bl, tl, tr, bl, tr, br}, Color{color.r * sc.r, color.g * sc.g, color.b * sc.b, color.a * sc.a});
    }
}

}  // namespace Engine
