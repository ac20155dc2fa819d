/*
 * Runs timed value changes: a factory method stores a getter and a setter as closures in a new
 * tween, and Tick later drives them once a frame. A tween waits out its delay, reads its start
 * value, applies eased values and finally sets its end value. Killing or finishing only marks a
 * tween dead; the list is cleaned at the end of Tick, so callbacks may add or kill tweens while it
 * is being walked.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <tweeny/easing.h>

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Both ends return before the library is asked, so progress outside 0 to 1 is clamped and the end
// values are exact for every curve.
float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
        case Ease::InSine: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuart: return E::quarticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuart: return E::quarticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuart: return E::quarticInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuint: return E::quinticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuint: return E::quinticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuint: return E::quinticInOut.run(t, 0.0f, 1.0f);
        case Ease::InExpo: return E::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo: return E::exponentialOut.run(t, 0.0f, 1.0f);
        case Ease::InOutExpo: return E::exponentialInOut.run(t, 0.0f, 1.0f);
        case Ease::InCirc: return E::circularIn.run(t, 0.0f, 1.0f);
        case Ease::OutCirc: return E::circularOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCirc: return E::circularInOut.run(t, 0.0f, 1.0f);
        case Ease::InElastic: return E::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic: return E::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutElastic: return E::elasticInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack: return E::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack: return E::backInOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce: return E::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce: return E::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce: return E::bounceInOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

void Tween::Kill(bool complete) {
    if (dead_) return;
    // Set before the callbacks run, so a callback that kills this same tween returns at once
    // instead of recursing.
    dead_ = true;
    if (complete) {
        if (!started_ && begin_) begin_();
        if (finish_) finish_();
        if (onComplete_) onComplete_();
    }
}

// The tween lives behind a shared pointer, so the returned reference survives growth of the list
// and stays good until the dead tween is erased. A negative duration becomes 0.
Tween& Tweens::Add(const void* target, float duration) {
    auto t = std::make_shared<Tween>();
    t->id_ = nextId_++;
    t->target_ = target;
    t->duration_ = std::max(0.0f, duration);
    tweens_.push_back(t);
    return *t;
}

namespace {
// The three closures share one heap cell for the start value: begin fills it, apply reads it. From
// 10 to 20 at eased progress 0.25, apply sets 12.5. finish passes the end value itself, so no
// rounding from the interpolation remains.
template <class T>
void Wire(Tween& tw, std::function<void()>& begin, std::function<void(float)>& apply, std::function<void()>& finish,
          std::function<T()> get, std::function<void(T)> set, T end) {
    auto start = std::make_shared<T>();
    begin = [get, start] { *start = get(); };
    apply = [set, start, end](float e) { set(*start + (end - *start) * e); };
    finish = [set, end] { set(end); };
    (void)tw;
}
}  // namespace

Tween& Tweens::Float(const void* target, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    Tween& t = Add(target, duration);
    Wire<float>(t, t.begin_, t.apply_, t.finish_, std::move(get), std::move(set), end);
    return t;
}

Tween& Tweens::Vector2(const void* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
    Tween& t = Add(target, duration);
    Wire<Vec2>(t, t.begin_, t.apply_, t.finish_, std::move(get), std::move(set), end);
    return t;
}

Tween& Tweens::Vector3(const void* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    Tween& t = Add(target, duration);
    Wire<Vec3>(t, t.begin_, t.apply_, t.finish_, std::move(get), std::move(set), end);
    return t;
}

// Keyed on the object, because World reports destroyed objects and components to the systems, not
// transforms. With the transform's address as key, the tween would outlive it and write through a
// dangling pointer.
Tween& Tweens::Move(Transform& tr, Vec3 end, float duration) {
    Transform* p = &tr;
    return Vector3(&tr.gameObject(), [p] { return p->Position(); }, [p](Vec3 v) { p->SetPosition(v); }, end, duration);
}

Tween& Tweens::MoveLocal(Transform& tr, Vec3 end, float duration) {
    Transform* p = &tr;
    return Vector3(&tr.gameObject(), [p] { return p->LocalPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); }, end, duration);
}

Tween& Tweens::Scale(Transform& tr, Vec3 end, float duration) {
    Transform* p = &tr;
    return Vector3(&tr.gameObject(), [p] { return p->LocalScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, end, duration);
}

// Keyed on the renderer, so a Kill with its object's address does not match this tween.
Tween& Tweens::Fade(Renderer& r, float alpha, float duration) {
    Renderer* p = &r;
    return Float(&r, [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration);
}

// The start comes from DrawSize() while the writes go to size, so the first applied value replaces
// whatever size held before.
Tween& Tweens::Size(SpriteRenderer& r, Vec2 end, float duration) {
    SpriteRenderer* p = &r;
    return Vector2(&r, [p] { return p->DrawSize(); }, [p](Vec2 s) { p->size = s; }, end, duration);
}

Tween& Tweens::Size(RectTransform& rt, Vec2 end, float duration) {
    RectTransform* p = &rt;
    return Vector2(&rt, [p] { return p->Size(); }, [p](Vec2 s) { p->SetSize(s); }, end, duration);
}

Tween& Tweens::AnchorPos(RectTransform& rt, Vec2 end, float duration) {
    RectTransform* p = &rt;
    return Vector2(&rt, [p] { return p->AnchoredPosition(); }, [p](Vec2 v) { p->SetAnchoredPosition(v); }, end, duration);
}

Tween& Tweens::Fade(Graphic& g, float alpha, float duration) {
    Graphic* p = &g;
    return Float(&g, [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration);
}

// The size is read again on every turn and the tween is held by its own shared pointer, because a
// callback that adds a tween can reallocate the list. An unknown or finished id does nothing.
void Tweens::Kill(Tween::Id id, bool complete) {
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto t = tweens_[i];  // OnComplete may add tweens
        if (t->id_ == id) t->Kill(complete);
    }
}

int Tweens::Kill(const void* target, bool complete) {
    // Tweens may be made without a target; a null key must not match them all.
    if (!target) return 0;
    int n = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto t = tweens_[i];
        if (t->target_ == target && !t->dead_) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

bool Tweens::IsTweening(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [target](auto& t) { return !t->dead_ && t->target_ == target; });
}

// Dead tweens stay in the list until the next Tick ends, so they have to be filtered out here.
size_t Tweens::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->dead_; }));
}

void Tweens::Tick(World& world) {
    const Time& time = world.GetTime();
    // Tweens added while ticking begin on the next frame.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, not a reference into the list, which a callback may reallocate.
        std::shared_ptr<Tween> t = tweens_[i];
        if (t->dead_) continue;
        float dt = t->unscaled_ ? time.UnscaledDeltaTime() : time.DeltaTime();
        if (!t->started_) {
            // The first frame only starts the tween, so its duration counts from the next.
            if (t->delayElapsed_ < t->delay_) {
                t->delayElapsed_ += dt;
                if (t->delayElapsed_ + 1e-6f < t->delay_) continue;
                // The part of the frame beyond the delay counts towards the duration. With a delay
                // of 0.1 and frames of 0.04, the third frame reaches 0.12 and starts the tween
                // with 0.02 elapsed.
                dt = t->delayElapsed_ - t->delay_;
            } else {
                dt = 0;
            }
            t->started_ = true;
            if (t->begin_) t->begin_();
        }
        t->elapsed_ += dt;
        // One long frame can finish several loops: with duration 0.5, three loops and 1.2 elapsed,
        // two loops are counted and 0.2 is left, so progress is 0.4. The small tolerance lets a
        // sum of float deltas that falls just short still count as finished.
        while (!t->dead_ && t->elapsed_ + 1e-6f >= t->duration_) {
            ++t->loopsDone_;
            // A negative count never ends; a count of 0 ends after one pass, just like 1.
            bool more = t->loops_ < 0 || t->loopsDone_ < t->loops_;
            if (!more) {
                // A yoyo that ends on a backward loop ends at the start value.
                if (t->yoyo_ && t->loopsDone_ % 2 == 0) t->apply_(0);
                else t->finish_();
                // Marked before the callback, which therefore sees an inactive tween and can start
                // a new one on the same target.
                t->dead_ = true;
                if (t->onComplete_) t->onComplete_();
                break;
            }
            // Keeps the excess so that repeated loops do not drift against the clock.
            t->elapsed_ = t->duration_ > 0 ? t->elapsed_ - t->duration_ : 0;
            if (t->duration_ <= 0) break;  // a zero-length loop runs once a frame
        }
        if (t->dead_) continue;
        // A zero-length loop has no fraction to compute and goes straight to its far end.
        float p = t->duration_ > 0 ? t->elapsed_ / t->duration_ : 1;
        bool backwards = t->yoyo_ && t->loopsDone_ % 2 == 1;
        // A backward loop feeds mirrored progress into the same curve, retracing the forward path:
        // InQuad a quarter of the way back is evaluated at 0.75 and gives 0.5625.
        t->apply_(Evaluate(t->ease_, backwards ? 1 - p : p));
    }
    // The one place where tweens leave the list. Doing it after the walk keeps the indices valid.
    std::erase_if(tweens_, [](auto& t) { return t->dead_; });
}

// Creates the system on first use, so a world that never tweens carries none.
Tweens& Tweens::Of(World& world) {
    if (auto* t = world.GetSystem<Tweens>()) return *t;
    return world.AddSystem(std::make_unique<Tweens>());
}

}  // namespace Engine
