/*
 * Poses a bone hierarchy from animation tracks and hands its visible attachments to a renderer.
 * SkeletonAnimation forwards to a SkeletonPlayer, which owns a Skeleton and an AnimationState
 * built on the same shared SkeletonData. Each frame moves the track times on and fires callbacks,
 * while the pose stays pending until GetSkeleton or ForEachAttachment needs it. Posing first
 * writes local bone values and slots from the timelines, then turns them into matrices; the order
 * matters because the matrices are built from those local values.
 */
#include "engine/Skeleton.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace Engine {

WK_REGISTER_COMPONENT(SkeletonAnimation)

// ------------------------------------------------------------------ Skeleton

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Bones and slots keep the order of the data, so an index found through SkeletonData fits
    // these vectors too. The raw pointers aim into data_, which this object keeps alive. The
    // numbers given here are overwritten by SetToSetupPose below.
    for (auto& b : data_->bones) bones_.push_back({&b, 0, 0, 0, 1, 1, {}});
    for (auto& s : data_->slots) slots_.push_back({&s, {}, Color::White()});
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

bool Skeleton::SetSkin(std::string_view name) {
    if (!data_->HasSkin(name)) return false;
    // Just the name is stored. CurrentAttachment looks it up afresh on each call, so a new skin
    // shows without posing again.
    skin_ = std::string(name);
    return true;
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& s : slots_) {
        s.attachment = s.data->attachment;
        s.color = s.data->color;
    }
}

// One forward pass is enough because the parser accepts a parent only when it is defined before
// its child, so the parent's matrix is already up to date when the child reads it.
void Skeleton::UpdateWorldTransform() {
    // Bones without a parent hang from this matrix. With scaleX = -1, a root bone at x = 10 lands
    // at x = -10 and its children are mirrored with it.
    Affine root{scaleX, 0, 0, scaleY, 0, 0};
    for (auto& b : bones_) {
        Affine local = Affine::TRS({b.x, b.y}, b.rotation, {b.scaleX, b.scaleY});
        b.world = (b.data->parent >= 0 ? bones_[b.data->parent].world : root) * local;
    }
}

// Null covers an index past the end, an empty attachment name, and a name found neither in the
// current skin nor in the default one.
const AttachmentData* Skeleton::CurrentAttachment(size_t slot) const {
    if (slot >= slots_.size() || slots_[slot].attachment.empty()) return nullptr;
    return data_->FindAttachment(skin_, static_cast<int>(slot), slots_[slot].attachment);
}

// ------------------------------------------------------------------ sampling

namespace {

// Index of the last key at or before t, or -1.
template <class K> int KeyAt(const std::vector<K>& keys, float t) {
    // Relies on keys being sorted by time, which the parser enforces. With keys at 0, 0.5 and 1, t
    // = 0.7 gives index 1; when keys share a time, the last of them wins.
    int lo = -1;
    for (size_t i = 0; i < keys.size() && keys[i].time <= t; ++i) lo = static_cast<int>(i);
    return lo;
}

// Segment progress between key i and i+1, eased by key i's curve.
template <class K> float Progress(const std::vector<K>& keys, int i, float t) {
    // Key i + 1 must exist, so callers rule out the last key first. With keys at 1 and 3, t = 1.5
    // gives p = 0.25 before easing. A zero span counts as finished instead of dividing by zero.
    const K& a = keys[i];
    const K& b = keys[i + 1];
    float span = b.time - a.time;
    float p = span > 0 ? (t - a.time) / span : 1;
    return a.curve.Apply(p);
}

// The list must not be empty, which Apply checks before calling. Outside the keys the nearest
// value holds. Angles are blended as plain numbers: halfway from 350 to 10 is 180, not 0.
float Sample(const std::vector<FloatKey>& keys, float t) {
    int i = KeyAt(keys, t);
    if (i < 0) return keys.front().value;
    if (i + 1 >= static_cast<int>(keys.size())) return keys[i].value;
    return Lerp(keys[i].value, keys[i + 1].value, Progress(keys, i, t));
}

Vec2 Sample(const std::vector<PairKey>& keys, float t) {
    int i = KeyAt(keys, t);
    if (i < 0) return {keys.front().x, keys.front().y};
    if (i + 1 >= static_cast<int>(keys.size())) return {keys[i].x, keys[i].y};
    float p = Progress(keys, i, t);
    return {Lerp(keys[i].x, keys[i + 1].x, p), Lerp(keys[i].y, keys[i + 1].y, p)};
}

Color Sample(const std::vector<ColorKey>& keys, float t) {
    int i = KeyAt(keys, t);
    if (i < 0) return keys.front().color;
    if (i + 1 >= static_cast<int>(keys.size())) return keys[i].color;
    float p = Progress(keys, i, t);
    const Color &a = keys[i].color, &b = keys[i + 1].color;
    return {Lerp(a.r, b.r, p), Lerp(a.g, b.g, p), Lerp(a.b, b.b, p), Lerp(a.a, b.a, p)};
}

}  // namespace

// ------------------------------------------------------------------ state

float TrackEntry::AnimationTime() const {
    float d = animation_->duration;
    if (d <= 0) return 0;
    // Wrapped in double before narrowing. With d = 2, a track time of 5 gives 1, and exactly 4
    // gives 0, the first pose rather than the last.
    if (loop) return static_cast<float>(std::fmod(trackTime_, static_cast<double>(d)));
    return static_cast<float>(std::min<double>(trackTime_, d));
}

// A negative track or an unknown name returns before the old entry is touched, so whatever was
// playing goes on.
std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (track < 0) return nullptr;
    const AnimationData* anim = data_->FindAnimation(name);
    if (!anim) {
        LogWarning("Animation '" + std::string(name) + "' not found in " + data_->file);
        return nullptr;
    }
    // Tracks appear on demand. Those skipped over stay null, which is why loops over tracks_ test
    // each entry.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
    if (auto old = tracks_[track]) {
        // Emptied before onEnd runs, so the callback finds no current entry on this track.
        tracks_[track] = nullptr;
        End(old);
    }
    auto e = std::make_shared<TrackEntry>();
    // Points into data_, which the state keeps alive; the entry itself does not own the animation.
    e->animation_ = anim;
    e->loop = loop;
    e->track_ = track;
    tracks_[track] = e;
    return e;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? tracks_[track].get() : nullptr;
}

void AnimationState::End(std::shared_ptr<TrackEntry> entry) {
    if (entry->onEnd) entry->onEnd(*entry);
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track]) return;
    auto old = std::move(tracks_[track]);
    tracks_[track] = nullptr;
    End(old);
}

void AnimationState::ClearTracks() {
    // The size is read again on each pass because an onEnd callback may start an animation and
    // lengthen the vector.
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
    tracks_.clear();
}

// Works in two passes: the first advances every track and collects what is due, the second makes
// the calls. Callbacks may set or clear tracks, which would upset a loop still walking tracks_.
// Each Fired shares ownership of its entry, so one replaced meanwhile can still be compared.
void AnimationState::Update(float delta) {
    struct Fired {
        std::shared_ptr<TrackEntry> entry;
        const EventKey* event;  // null: completion
    };
    std::vector<Fired> fired;
    for (auto& e : tracks_) {
        if (!e) continue;
        const double d = e->animation_->duration;
        const double prev = e->trackTime_;
        // Three factors multiply here: the caller's delta, the state's timeScale and the entry's
        // own.
        const double now = prev + static_cast<double>(delta) * timeScale * e->timeScale;
        const bool fresh = e->fresh_;
        e->trackTime_ = now;
        e->fresh_ = false;
        if (now < prev) continue;  // playing backwards fires nothing
        // An event at animation time t of loop k fires when k*d + t is in (prev, now];
        // on the first update the window includes prev itself.
        auto inWindow = [&](double at) { return (at > prev || (fresh && at >= prev)) && at <= now; };
        // An animation without length cannot be divided into loops. Its events fire on the first
        // update, and a looping one completes on every update.
        if (d <= 0) {
            for (auto& ev : e->animation_->events)
                if (fresh) fired.push_back({e, &ev});
            if (e->loop || !e->completedOnce_) fired.push_back({e, nullptr});
            e->completedOnce_ = true;
            continue;
        }
        // Counts the loops the step touches. With d = 1, prev = 0.9 and now = 2.1, k runs from 0
        // to 2, so a long frame completes twice and misses no events between. A non-looping entry
        // has just loop 0.
        long first = static_cast<long>(std::floor(prev / d));
        long last = e->loop ? static_cast<long>(std::floor(now / d)) : 0;
        // The clamp matters after playing backwards, when prev can be negative.
        for (long k = std::max(0L, first); k <= last; ++k) {
            for (auto& ev : e->animation_->events)
                if (ev.time <= d && inWindow(k * d + ev.time)) fired.push_back({e, &ev});
            double end = (k + 1) * d;
            if (end > prev && end <= now) {
                if (e->loop || !e->completedOnce_) fired.push_back({e, nullptr});
                e->completedOnce_ = true;
            }
        }
    }
    for (auto& f : fired) {
        // A callback that replaced or cleared the entry stops the rest of its calls.
        TrackEntry* current = GetCurrent(f.entry->track_);
        if (current != f.entry.get()) continue;
        if (f.event) {
            if (f.entry->onEvent) f.entry->onEvent(*f.entry, *f.event);
            // Checked again because the entry's own callback may just have replaced it.
            if (onEvent && GetCurrent(f.entry->track_) == f.entry.get()) onEvent(*f.entry, *f.event);
        } else {
            if (f.entry->onComplete) f.entry->onComplete(*f.entry);
            if (onComplete && GetCurrent(f.entry->track_) == f.entry.get()) onComplete(*f.entry);
        }
    }
}

// The skeleton must be built from the same data, since timelines index its bones and slots
// directly. Bones start from the setup pose each time, but slots do not: an attachment or colour
// stays until a timeline or SetSlotsToSetupPose changes it. Where two tracks drive the same
// property, the higher track wins.
void AnimationState::Apply(Skeleton& sk) const {
    sk.SetBonesToSetupPose();
    for (auto& e : tracks_) {
        if (!e) continue;
        const float t = e->AnimationTime();
        const AnimationData& a = *e->animation_;
        for (const BoneTimeline& tl : a.bones) {
            Bone& b = sk.Bones()[tl.bone];
            // Bone keys are relative to the setup pose: rotation and translation add to it, scale
            // multiplies it. A setup rotation of 30 with a key of 15 gives 45.
            if (!tl.rotate.empty()) b.rotation = b.data->rotation + Sample(tl.rotate, t);
            if (!tl.translate.empty()) {
                Vec2 v = Sample(tl.translate, t);
                b.x = b.data->x + v.x;
                b.y = b.data->y + v.y;
            }
            if (!tl.scale.empty()) {
                Vec2 v = Sample(tl.scale, t);
                b.scaleX = b.data->scaleX * v.x;
                b.scaleY = b.data->scaleY * v.y;
            }
        }
        for (const SlotTimeline& tl : a.slots) {
            Slot& s = sk.Slots()[tl.slot];
            if (!tl.attachment.empty()) {
                // Attachments switch at their key and are not blended. A key without a name yields
                // an empty string, which hides the slot.
                int i = KeyAt(tl.attachment, t);
                // Before the first key the slot shows its setup attachment.
                s.attachment = i >= 0 ? tl.attachment[i].name.value_or(std::string()) : s.data->attachment;
            }
            // Replaces the setup colour instead of multiplying it, and the first key's colour
            // already holds before its time.
            if (!tl.color.empty()) s.color = Sample(tl.color, t);
        }
    }
}

// ------------------------------------------------------------------ component

// ------------------------------------------------------------ SkeletonPlayer

void SkeletonPlayer::Load(World& world, const std::string& file, const std::string& skin, const std::string& animation, bool loop) {
    // Later calls do nothing, so callers may ask for loading freely. If the file throws, skeleton_
    // is still null and the next call tries again.
    if (skeleton_ || file.empty()) return;
    auto data = SkeletonLibrary::Of(world).Get(world, file);
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    // An unknown skin is only a warning; the skeleton keeps the default one.
    if (!skin.empty() && !skeleton_->SetSkin(skin)) LogWarning("Skin '" + skin + "' not found in " + data->file);
    if (!animation.empty()) state_->SetAnimation(0, animation, loop);
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

std::shared_ptr<TrackEntry> SkeletonPlayer::SetAnimation(int track, std::string_view name, bool loop) {
    return state_ ? state_->SetAnimation(track, name, loop) : nullptr;
}

void SkeletonPlayer::Advance(float delta) {
    if (!skeleton_) return;
    state_->Update(delta);
    // Several advances before a look cost a single pose.
    posePending_ = true;
}

// Bone values a caller changed by hand are lost here, because Apply resets the bones first.
void SkeletonPlayer::Pose() const {
    if (!posePending_ || !skeleton_) return;
    posePending_ = false;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonPlayer::ForEachAttachment(World& world, const std::function<void(const Sprite&, const Affine&, const Color&)>& fn) const {
    if (!skeleton_) return;
    Pose();
    auto& lib = SpriteLibrary::Of(world);
    const auto& slots = skeleton_->Slots();
    // Slot order is draw order.
    for (size_t i = 0; i < slots.size(); ++i) {
        const AttachmentData* att = skeleton_->CurrentAttachment(i);
        if (!att) continue;
        const Sprite* sprite = lib.Get(world, att->sprite);
        const Bone& bone = skeleton_->Bones()[slots[i].data->bone];
        // Read right to left: the attachment's own offset places the sprite on its bone, then the
        // bone's matrix takes it to skeleton space.
        fn(*sprite, bone.world * Affine::TRS({att->x, att->y}, att->rotation, {att->scaleX, att->scaleY}), slots[i].color);
    }
}

// --------------------------------------------------------- SkeletonAnimation

void SkeletonAnimation::Initialize() { player_.Load(world(), skeleton, skin, animation, loop); }

void SkeletonAnimation::Awake() { Initialize(); }

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(std::string_view name, bool loopIt, int track) {
    // Lets callers use this before Awake. The animation named in the field is started first and
    // then replaced if it is on the same track.
    Initialize();
    return player_.SetAnimation(track, name, loopIt);
}

bool SkeletonAnimation::SetSkin(std::string_view name) {
    Initialize();
    if (!player_.SetSkin(name)) return false;
    // Updated on success alone, so the visited field names the skin in use.
    skin = std::string(name);
    return true;
}

void SkeletonAnimation::Update() { player_.Advance(world().GetTime().DeltaTime() * timeScale); }

Affine SkeletonAnimation::RootMatrix() const {
    Affine m = Affine::Of(transform());
    // Multiplied on the right, so the turn happens about the object's own origin before its
    // transform. At 60 degrees the width halves; at 180 the cosine is -1 and x is mirrored.
    if (rotationY != 0) m = m * Affine{std::cos(rotationY * Deg2Rad), 0, 0, 1, 0, 0};
    return m;
}

void SkeletonAnimation::ForEachAttachment(const std::function<void(const Sprite&, const Affine&, Color)>& fn) const {
    const Affine root = RootMatrix();
    player_.ForEachAttachment(world(), [&](const Sprite& sprite, const Affine& m, const Color& sc) {
        // The component's colour tints the slot's channel by channel: two alphas of 0.5 give 0.25.
        fn(sprite, root * m, Color{color.r * sc.r, color.g * sc.g, color.b * sc.b, color.a * sc.a});
    });
}

void SkeletonAnimation::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("skeleton", skeleton);
    v.Field("skin", skin);
    v.Field("animation", animation);
    v.Field("loop", loop);
    v.Field("timeScale", timeScale);
    v.Field("rotationY", rotationY);
}

}  // namespace Engine
