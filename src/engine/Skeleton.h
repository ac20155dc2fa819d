#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/SkeletonData.h"

namespace Engine {

struct Bone {
    const BoneData* data;
    float x, y, rotation, scaleX, scaleY;  // local pose
    Affine world;                          // in skeleton space, after UpdateWorldTransform
};

struct Slot {
    const SlotData* data;
    std::string attachment;  // empty: nothing shown
    Color color;
};

// One posed instance of a skeleton.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }
    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // False (and nothing changes) when the skin does not exist.
    bool SetSkin(std::string_view name);
    const std::string& Skin() const { return skin_; }
    void SetToSetupPose() { SetBonesToSetupPose(); SetSlotsToSetupPose(); }
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();
    // The attachment a slot shows now, through the skin; null for none.
    const AttachmentData* CurrentAttachment(size_t slot) const;

    // Whole-skeleton flip or stretch, applied at the root.
    float scaleX = 1, scaleY = 1;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::string skin_ = "default";
};

// An animation playing on a track. Kept alive by shared ownership, so a
// caller may hold it after it was replaced.
class TrackEntry {
public:
    const AnimationData& Animation() const { return *animation_; }
    const std::string& Name() const { return animation_->name; }
    bool loop = false;
    float timeScale = 1;
    double TrackTime() const { return trackTime_; }
    // Time inside the animation (wrapped when looping, held at the end otherwise).
    float AnimationTime() const;
    bool IsComplete() const { return !loop && trackTime_ >= animation_->duration; }
    int Track() const { return track_; }

    std::function<void(TrackEntry&)> onComplete;                     // each loop; once when not looping
    std::function<void(TrackEntry&, const EventKey&)> onEvent;
    std::function<void(TrackEntry&)> onEnd;                          // replaced or cleared

private:
    friend class AnimationState;
    const AnimationData* animation_ = nullptr;
    double trackTime_ = 0;
    bool fresh_ = true;  // events at time 0 fire on the first update
    bool completedOnce_ = false;
    int track_ = 0;
};

// Plays animations on tracks (the game uses track 0). Update advances time
// and fires events and completions; Apply poses a skeleton.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

    // Null (and a warning) when the animation does not exist.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    float timeScale = 1;

    void Update(float delta);
    void Apply(Skeleton& skeleton) const;

    // Listeners for every entry, called after the entry's own.
    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&, const EventKey&)> onEvent;

private:
    void End(std::shared_ptr<TrackEntry> entry);
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
};

struct Sprite;

// A loaded skeleton with the animations playing on it: what the world's and the
// canvas's skeleton components both run.
class SkeletonPlayer {
public:
    // Loads `file` once, puts on `skin` and starts `animation` (each when not
    // empty); throws ContentError on a broken file.
    void Load(World& world, const std::string& file, const std::string& skin, const std::string& animation, bool loop);
    bool Loaded() const { return skeleton_ != nullptr; }
    // Posed for the current animation time before it is handed out.
    Skeleton* GetSkeleton() const {
        Pose();
        return skeleton_.get();
    }
    AnimationState* GetAnimationState() const { return state_.get(); }
    // Null before loading or when the animation does not exist.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    bool SetSkin(std::string_view name) { return skeleton_ && skeleton_->SetSkin(name); }
    // Moves the animations on; the pose follows when something looks at it.
    void Advance(float delta);
    // Each visible attachment in draw order: its sprite, the map from the
    // sprite's local units (origin at its pivot) to skeleton space, and its slot's colour.
    void ForEachAttachment(World& world, const std::function<void(const Sprite&, const Affine&, const Color&)>& fn) const;

private:
    // Poses the skeleton if its animation moved on since the last pose.
    void Pose() const;

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    // The time advances every frame but the pose is only worked out when
    // something looks at it: a headless game never does.
    mutable bool posePending_ = false;
};

// The skeletal animation of an object: its skeleton file, skin and playing
// animation, drawn by the backend like any renderer.
class SkeletonAnimation : public Renderer {
    WK_COMPONENT(SkeletonAnimation)
public:
    std::string skeleton;        // "Skeletons/Cat"
    std::string skin;            // empty: default
    std::string animation;       // started on track 0 when the component wakes
    bool loop = true;
    float timeScale = 1;
    // The display turned about the vertical axis, in degrees (180 mirrors it).
    float rotationY = 0;

    Skeleton* GetSkeleton() { return player_.GetSkeleton(); }
    AnimationState* GetAnimationState() { return player_.GetAnimationState(); }
    std::shared_ptr<TrackEntry> SetAnimation(std::string_view name, bool loop, int track = 0);
    bool SetSkin(std::string_view name);
    // Loads the skeleton now (Awake does it otherwise); throws ContentError on a broken file.
    void Initialize();
    // Skeleton space to world, including rotationY.
    Affine RootMatrix() const;
    // Each visible attachment in draw order with the map from the sprite's
    // local units (origin at its pivot) to the world.
    void ForEachAttachment(const std::function<void(const Sprite&, const Affine&, Color)>& fn) const;

    void Awake() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    SkeletonPlayer player_;
};

}  // namespace Engine
