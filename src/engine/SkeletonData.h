#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace Engine {

// How a key eases into the next one.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // Eased progress for t in [0, 1] of the segment.
    float Apply(float t) const;
};

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // empty: nothing shown
    Color color = Color::White();
};

// A sprite placed relative to its slot's bone.
struct AttachmentData {
    std::string sprite;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct FloatKey { float time; float value; Curve curve; };
struct PairKey { float time; float x, y; Curve curve; };
struct ColorKey { float time; Color color; Curve curve; };
struct AttachmentKey { float time; std::optional<std::string> name; };
struct EventKey {
    float time;
    std::string name;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct BoneTimeline {
    int bone;
    std::vector<FloatKey> rotate;
    std::vector<PairKey> translate, scale;
};
struct SlotTimeline {
    int slot;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<EventKey> events;  // by time
};

// A parsed skeleton file (content/Skeletons/<Name>.json), shared by every
// instance that shows it.
class SkeletonData {
public:
    std::string file;
    std::vector<BoneData> bones;      // parents before children
    std::vector<SlotData> slots;      // draw order
    // skin -> slot index -> attachment name -> attachment
    std::map<std::string, std::map<int, std::map<std::string, AttachmentData, std::less<>>>, std::less<>> skins;
    std::vector<AnimationData> animations;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const AnimationData* FindAnimation(std::string_view name) const;
    bool HasSkin(std::string_view name) const { return skins.count(std::string(name)) > 0; }
    // The active skin's attachment, else the default skin's; null when neither has it.
    const AttachmentData* FindAttachment(std::string_view skin, int slot, std::string_view name) const;

    // Throws ContentError naming the file and the fault.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view jsonText, const std::string& file);
};

// The skeleton files of a world by resource path ("Skeletons/Cat").
class SkeletonLibrary final : public System {
public:
    std::shared_ptr<const SkeletonData> Get(World& world, std::string_view path);
    static SkeletonLibrary& Of(World& world);

private:
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache_;
};

}  // namespace Engine
