#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace Engine {

class Transform;
class Renderer;
class SpriteRenderer;
class RectTransform;
class Graphic;

// Easing curves; the shapes are tweeny's.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// The curve's value at t in [0, 1]: 0 at 0 and 1 at 1 (overshoots between for back and elastic).
float Evaluate(Ease ease, float t);

// One running tween. The start value is read when the tween begins (after
// its delay); on its last frame it sets the end value exactly.
class Tween {
public:
    using Id = uint64_t;
    Tween& SetEase(Ease e) { ease_ = e; return *this; }
    Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
    // On unscaled time (keeps running while the game's time scale is 0).
    Tween& SetUnscaled(bool unscaled = true) { unscaled_ = unscaled; return *this; }
    // loops < 0: forever; yoyo plays every other loop backwards.
    Tween& SetLoops(int loops, bool yoyo = false) { loops_ = loops; yoyo_ = yoyo; return *this; }
    Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
    // Kills the tween; with complete it first jumps to the end value and runs OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const { return !dead_; }
    Id GetId() const { return id_; }
    const void* Target() const { return target_; }

private:
    friend class Tweens;
    Id id_ = 0;
    const void* target_ = nullptr;
    float duration_ = 0, delay_ = 0, elapsed_ = 0, delayElapsed_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool unscaled_ = false, yoyo_ = false, started_ = false, dead_ = false;
    int loops_ = 1, loopsDone_ = 0;
    std::function<void()> begin_;            // reads the start value
    std::function<void(float)> apply_;       // eased progress in [0,1] (beyond for overshoot)
    std::function<void()> finish_;           // sets the exact end value
    std::function<void()> onComplete_;
};

// The world's tweens, run on the frame clock after the delayed calls; a tween
// dies with its target (the object or component it changes).
class Tweens final : public System {
public:
    // Generic value tweens; target is what kills the tween when destroyed.
    Tween& Float(const void* target, std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween& Vector2(const void* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
    Tween& Vector3(const void* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);

    Tween& Move(Transform& t, Vec3 end, float duration);        // world position
    Tween& MoveLocal(Transform& t, Vec3 end, float duration);
    Tween& Scale(Transform& t, Vec3 end, float duration);
    Tween& Scale(Transform& t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }
    Tween& Fade(Renderer& r, float alpha, float duration);
    Tween& Size(SpriteRenderer& r, Vec2 end, float duration);
    // UI: the rectangle's size, its anchored position, a graphic's alpha.
    Tween& Size(RectTransform& rt, Vec2 end, float duration);
    Tween& AnchorPos(RectTransform& rt, Vec2 end, float duration);
    Tween& Fade(Graphic& g, float alpha, float duration);

    void Kill(Tween::Id id, bool complete = false);
    // Kills every tween of a target; returns how many.
    int Kill(const void* target, bool complete = false);
    bool IsTweening(const void* target) const;
    size_t ActiveCount() const;

    void Tick(World& world) override;
    void KillTarget(const void* target) override { Kill(target, false); }

    static Tweens& Of(World& world);

private:
    Tween& Add(const void* target, float duration);
    std::vector<std::shared_ptr<Tween>> tweens_;
    Tween::Id nextId_ = 1;
};

}  // namespace Engine
