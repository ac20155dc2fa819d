/*
 * Shared behaviour of animated, walking figures: it keeps their state, direction and speed, and
 * leaves path following to MovementOnPath and drawing to the skeleton. Awake() looks up the parts
 * that were not already set, and calls that need a missing part skip that work. While walking,
 * CalcDirection() turns a movement vector into one of eight directions, then picks the animation
 * and the mirroring from it.
 */
#include "characters/Character.h"

#include <cmath>
#include <limits>

#include "core/Constants.h"
#include "engine/ComponentRegistry.h"
#include "engine/Renderer.h"
#include "engine/Skeleton.h"
#include "core/StageManager.h"
#include "navigation/MovementOnPath.h"
#include "stage/StageController.h"

namespace Quill::Whiskerdom::Controller {

using State = Utils::CharacterState;
using Utils::Constants;
using Utils::Direction;

WK_REGISTER_COMPONENT(Character)

void Character::VisitFields(Engine::FieldVisitor& v) {
    v.Field("CharacterType", CharacterType);
    v.Ref("ProductPoint", ProductPoint);
    v.Ref("skeleton", skeleton);
}

void Character::Awake() {
    if (!renderer) renderer = skeleton;
    if (!_GuidingSystem) _GuidingSystem = GetComponent<MovementOnPath>();
    // Runs after the lookups so that the hook can use the renderer and the path follower.
    OnCreate();
}

void Character::OnEnable() { OnEnableHook(); }

void Character::Update() { OnFrame(); }

float Character::VerticalPosition() const { return transform().Position().y; }

int Character::SortingOrder() const { return renderer ? renderer->sortingOrder : 0; }

void Character::OnFrame() {
    // Recomputed as the character moves, so that figures lower on the screen are drawn in front.
    // On layer 0, y 2 gives 500 - 60 = 440 and y -1 gives 530.
    if (renderer) renderer->sortingOrder = 500 - _Layer - static_cast<int>(std::trunc(VerticalPosition() * 30.0f));
}

void Character::SetSpeed(float speed) {
    _Speed = speed;
    if (_GuidingSystem) _GuidingSystem->SetMovementSpeed(speed);
}

void Character::SetPathFindingSystem(PathFindingSystem* system) {
    if (_GuidingSystem) _GuidingSystem->SetPathFindingSystem(system);
}

void Character::SetTarget(Engine::GameObject* target, CharacterWalkType walkType, std::function<void()> reachToTargetCallback) {
    if (_GuidingSystem) _GuidingSystem->SetTarget(target, walkType, std::move(reachToTargetCallback));
}

void Character::PlayNow(std::string_view animName, bool loop, std::function<void()> finishCallback) {
    if (!skeleton || !skeleton->GetAnimationState()) return;
    auto entry = skeleton->SetAnimation(animName, loop);
    // The callback is attached only when a track entry exists; if the animation cannot start it is
    // dropped, not called.
    if (entry && finishCallback) entry->onComplete = [cb = std::move(finishCallback)](Engine::TrackEntry&) { cb(); };
}

void Character::SetAnimation(std::string_view animName, bool loop, std::function<void()> finishCallback) {
    PlayNow(animName, loop, std::move(finishCallback));
}

void Character::SetCharacterState(State state, Engine::GameObject*) {
    // Repeating the current state does nothing, so the stage is told of Idle only on entering it.
    if (state == CharacterState) return;
    // Stored before the calls below, so the stage already sees the new state and may set another
    // one from within CharacterAction().
    CharacterState = state;
    if (state == State::Idle || state == State::Order) SetAnimation(Constants::ANIMNAME_IDLE_FRONT, true);
    if (state == State::Idle)
        if (StageController* stage = Stage()) stage->CharacterAction(this);
}

void Character::SetCharacterLeftRight(bool isLeftSide, bool backSide) {
    if (!skeleton) return;
    // Mirrors when exactly one flag is true. ApplyFacing() passes true, true for TopRight, which
    // stays unturned, and true, false for Right, which turns by 180 degrees.
    const bool turn = !((isLeftSide && backSide) || (!isLeftSide && !backSide));
    skeleton->rotationY = turn ? 180.0f : 0.0f;
}

void Character::SetProduct(Engine::GameObject* obj) { _Product = obj ? obj->GetComponentInChildren<Engine::SpriteRenderer>(true) : nullptr; }

// Returns nothing: it remembers the product's current sorting order, and without a product the old
// value stays.
void Character::GetRenderLayer() {
    if (_Product) _OriginProductLayer = _Product->sortingOrder;
}

// Only records the values. CalcDirection() then ignores this same direction, so no walk animation
// starts until a different one arrives.
void Character::SetDirectionWalk(Direction currentDirection, CharacterWalkType walkType) {
    CurrentDirection = currentDirection;
    WalkType = walkType;
}

Direction Character::ClassifyDirection(Engine::Vec3 dir) {
    // Truncating to hundredths makes tiny drifts count as zero: (0.5, 0.004) becomes 50 and 0,
    // which is Right, not TopRight.
    auto cut = [](float f) -> int {
        double v = std::trunc(static_cast<double>(f) * 100.0);
        // Converting NaN or an out-of-range value to int is undefined, so these become the
        // smallest int and count as negative.
        if (!std::isfinite(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    };
    const int x = cut(dir.x), y = cut(dir.y);
    if (x > 0) return y > 0 ? Direction::TopRight : (y == 0 ? Direction::Right : Direction::BottomRight);
    if (x < 0) return y > 0 ? Direction::TopLeft : (y == 0 ? Direction::Left : Direction::BottomLeft);
    return y > 0 ? Direction::Top : (y == 0 ? Direction::None : Direction::Bottom);
}

// Gives an empty name for None. Walking straight down uses the same animation whether or not the
// walk is normal.
std::string_view Character::WalkAnimation(Direction d, bool normalWalk) const {
    switch (d) {
        case Direction::TopRight:
        case Direction::TopLeft: return normalWalk ? Constants::ANIMNAME_WALK_BACK_SIDE : Constants::ANIMNAME_CARRYFOOD_SIDE;
        case Direction::Right:
        case Direction::BottomRight:
        case Direction::Left:
        case Direction::BottomLeft: return normalWalk ? Constants::ANIMNAME_WALK_FRONT_SIDE : Constants::ANIMNAME_CARRYFOOD_SIDE;
        case Direction::Top: return normalWalk ? Constants::ANIMNAME_WALK_BACK_UPDOWN : Constants::ANIMNAME_CARRYFOOD_BACK;
        case Direction::Bottom: return Constants::ANIMNAME_WALK_FRONT_UPDOWN;
        default: return {};
    }
}

void Character::ApplyFacing(Direction d) {
    switch (d) {
        case Direction::TopRight: SetCharacterLeftRight(true, true); break;
        case Direction::Right:
        case Direction::BottomRight: SetCharacterLeftRight(true, false); break;
        case Direction::TopLeft: SetCharacterLeftRight(false, true); break;
        case Direction::Left:
        case Direction::BottomLeft: SetCharacterLeftRight(false, false); break;
        // Straight up and straight down keep the last mirroring.
        default: break;
    }
}

void Character::CalcDirection(Engine::Vec3 dir) {
    const Direction d = ClassifyDirection(dir);
    // Standing still keeps the last pose, and an unchanged direction returns early so the looping
    // animation isn't restarted. A new WalkType therefore shows only at the next change of
    // direction.
    if (d == Direction::None || d == CurrentDirection) return;
    CurrentDirection = d;
    SetAnimation(WalkAnimation(d, WalkType == CharacterWalkType::NormalWalk), true);
    ApplyFacing(d);
}

// Null when there is no stage manager or no current stage, so callers must check.
StageController* Character::Stage() {
    auto* manager = Manager::StageManager::Instance();
    return manager ? manager->CurrentStage : nullptr;
}

}  // namespace Quill::Whiskerdom::Controller
