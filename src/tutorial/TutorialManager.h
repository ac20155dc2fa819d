#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonMonoDontDestroy.h"
#include "core/TutorialConfig.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "tutorial/TutorialHint.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::Manager {

// Runs the guided first steps one at a time: a step either moves the camera
// to a scene object or darkens the screen around one scene object or UI
// element, so the player can touch only that. The game decides when a step
// starts and what completes it; the tutorial configuration says what each
// step points at. The progress is the save's TutorialStep. The overlay runs
// on real time, so it never waits on the game's clock behind its own blocker.
class TutorialManager final : public Utils::SingletonMonoDontDestroy<TutorialManager> {
    WK_COMPONENT(TutorialManager)
public:
    // The offset every step's overlay is given.
    static constexpr float kOffset = 10;
    // The hole starts this many canvas units larger and shrinks to its size.
    static constexpr float kShrink = 200;
    static constexpr float kHoleSeconds = 0.5f;
    static constexpr float kCameraSeconds = 0.5f;
    // An overlay whose target stays covered this long is taken down.
    static constexpr float kCoveredSeconds = 0.5f;
    // The corner radius, in canvas units, given a target whose picture names none.
    static constexpr float kPlainRadius = 24;
    // The frame's ring in px of its picture, from its edge in: it lies on
    // the dim side of the hole's edge, so it never covers the target.
    static constexpr float kFrameWidth = 17;

    // --- Layout references ---
    // The scene camera; the game scene's main camera when not set or gone.
    Engine::GameObject* cameraTr = nullptr;
    Engine::GameObject* tutorialSceneFocus = nullptr;
    Engine::RectTransform* tutorialUIFocus = nullptr;
    Engine::RectTransform* blockUI = nullptr;
    Engine::RectTransform* topBlock = nullptr;
    Engine::RectTransform* bottomBlock = nullptr;
    Engine::RectTransform* leftBlock = nullptr;
    Engine::RectTransform* rightBlock = nullptr;
    Engine::GameObject* avoidTouch = nullptr;
    // The paw on the hole's graphic that taps at the target.
    Engine::GameObject* pointerPaw = nullptr;
    // The dim corners inside the gap between the panels that round the hole
    // off, and the ring on its edge; both take the corner radius of what the
    // hole frames.
    Engine::RectTransform* holeRim = nullptr;
    Engine::RectTransform* holeFrame = nullptr;
    // The bubble with a line of help beside the hole, and its text.
    Engine::RectTransform* hintBox = nullptr;
    Engine::Text* hintText = nullptr;
    std::vector<TutorialHint> hints;

    // True while an overlay is shown (from the moment it is asked for).
    bool IsShowTutorial = false;
    // The step being run; none when no step matches the saved one.
    std::optional<Config::TutorialConfig> currentStep;

    // Runs the saved step; delayBlock delays its overlay, in seconds.
    void TriggerTutorial(float delayBlock);
    // Overlay around a UI element.
    void ShowBlockUI(float delayShow, bool setParent, Engine::RectTransform* pointer, float offset);
    // Overlay around a scene object; size in world units.
    void ShowBlockUI(float delayShow, Engine::GameObject* pointer, Engine::Vec2 size, float offset);
    // Removes the overlay; with completeStep the current step completes.
    void HideBlockUI(bool completeStep);
    // Saves the next step of the current one.
    void CompleteStep();

    // The saved step, 0 before the save is loaded.
    static int32_t SavedStep();
    // Where a step saved at restart resumes: a step inside a sequence goes back to its start.
    static int32_t ResumeStep(int32_t saved);
    // The target of a step: with an empty root the active object named name
    // anywhere; otherwise the first object named name under the object named
    // root, inactive ones included.
    static Engine::GameObject* FindTarget(Engine::World& world, std::string_view root, std::string_view name);

    // A camera move of a step is running.
    bool CameraMoving() const;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::GameObject* SceneCamera();
    void RunCameraStep(const Config::TutorialConfig& step, Engine::GameObject& target);
    // Where a target is drawn: its centre in window pixels, the hole's
    // settled size and the radius of its corners (that of the target's own
    // corners grown by the margin around it), in the overlay's units.
    struct HoleSpot {
        Engine::Vec2 screen;
        Engine::Vec2 size;
        float radius = 0;
    };
    std::optional<HoleSpot> MeasureUI(Engine::RectTransform& pointer, bool setParent, float offset);
    std::optional<HoleSpot> MeasureObject(Engine::GameObject& pointer, Engine::Vec2 size, float offset);
    void PlaceHole(const HoleSpot& spot, float offset);
    void PlaceAroundUI(bool setParent, Engine::RectTransform& pointer, float offset);
    void PlaceAroundObject(Engine::GameObject& pointer, Engine::Vec2 size, float offset);
    void FollowTarget();
    // Shrinks the hole to its final size, the blocks following it.
    void ShrinkHole(Engine::Vec2 finalSize, float offset);
    void LayoutBlocks(float offset);
    // Rounds the corners of the gap between lo and hi (the blocks' inner edges).
    void RoundHole(Engine::Vec2 lo, Engine::Vec2 hi);
    // The paw's rectangle in the overlay, for a hole of this size at
    // holeCentre_, drawn as the layout has it or mirrored.
    std::optional<Engine::Rect> PawRect(Engine::Vec2 holeSize, Engine::Vec2 mirror) const;
    // Mirrors the paw to the other side of the hole where the layout's side
    // would take it past the edge of the screen.
    void PlacePaw(Engine::Vec2 holeSize);
    void TapPaw();
    void PlaceHint(float offset);
    std::string HintFor(int32_t step) const;
    void SetOverlayShown(bool shown);
    // The shown overlay's target is destroyed or hidden.
    bool TargetGone() const;
    // Takes down an overlay whose target went, without completing its step.
    void DropOverlay();
    // What a tap in the hole would reach instead of the target, if anything.
    Engine::GameObject* CoveredBy();
    void StopPending();

    Engine::Vec2 holeCentre_{};
    // The hole the panels were last laid out around.
    Engine::Vec2 laidCentre_{}, laidSize_{};
    float holeRadius_ = 0;
    // The paw's anchor on the hole as laid out, and its mirror now (±1 each way).
    Engine::Vec2 pawAnchor_{0.5f, 0.5f};
    Engine::Vec2 pawMirror_{1, 1};
    float offset_ = kOffset;
    std::function<std::optional<HoleSpot>()> measure_;
    Engine::Weak<Engine::GameObject> target_;
    bool placed_ = false;
    float coveredSeconds_ = 0;
    uint64_t pendingCall_ = 0;
    Engine::Weak<Engine::GameObject> camera_;
    bool cameraMoving_ = false;
    Engine::Weak<Engine::GameObject> movingCamera_;
};

}  // namespace Quill::Whiskerdom::Manager
