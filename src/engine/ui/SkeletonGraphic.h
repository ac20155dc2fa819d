#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Skeleton.h"
#include "engine/ui/Graphic.h"

namespace Engine {

struct UIVertex;

// A skeletal animation drawn on a canvas (a cat on a loading screen). The
// skeleton's units become `unitSize` canvas units, around the rectangle's pivot.
class SkeletonGraphic final : public Graphic {
    WK_COMPONENT(SkeletonGraphic)
public:
    std::string skeleton;
    std::string skin;
    std::string animation;
    bool loop = true;
    float timeScale = 1;
    float unitSize = 100;

    SkeletonGraphic() { raycastTarget = false; }
    Skeleton* GetSkeleton() { return player_.GetSkeleton(); }
    AnimationState* GetAnimationState() { return player_.GetAnimationState(); }
    // Loads now (Awake does otherwise); throws ContentError on a broken file.
    void Initialize();
    bool SetSkin(std::string_view name);
    std::shared_ptr<TrackEntry> SetAnimation(std::string_view name, bool loopIt, int track = 0);
    // Each visible attachment as a textured quad in local space (pivot at the origin).
    void ForEachQuad(const std::function<void(const Sprite&, std::vector<UIVertex>&&, Color)>& fn) const;

    void Awake() override { Initialize(); }
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    SkeletonPlayer player_;
};

}  // namespace Engine
