#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/FieldVisitor.h"
#include "engine/Math.h"
#include "navigation/PathWalker.h"

namespace Engine {
class Renderer;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace Engine
class MovementOnPath;
class PathFindingSystem;

namespace Quill::Whiskerdom::Controller {

class StageController;

// Every cat that walks in a stage: animation, facing, state, drawing order
// and the product it may carry. Movement itself belongs to the path follower.
class Character : public Engine::Component, public PathWalker {
    WK_COMPONENT(Character)
public:
    Utils::CharacterType CharacterType = Utils::CharacterType::Customer;
    Utils::CharacterState CharacterState = Utils::CharacterState::None;
    Utils::Direction CurrentDirection = Utils::Direction::None;
    CharacterWalkType WalkType = CharacterWalkType::None;
    Engine::GameObject* ProductPoint = nullptr;
    Engine::SkeletonAnimation* skeleton = nullptr;
    Engine::Renderer* renderer = nullptr;
    Engine::SpriteRenderer* _Product = nullptr;
    int32_t _OriginProductLayer = 0;
    int32_t _Layer = 0;
    MovementOnPath* _GuidingSystem = nullptr;
    float _Speed = 0;  // base walking speed last given

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetLayer(int layer) { _Layer = layer; }
    int Layer() const { return _Layer; }
    void SetSpeed(float speed);
    float Speed() const { return _Speed; }
    void SetPathFindingSystem(PathFindingSystem* system);
    void SetProduct(Engine::GameObject* obj);
    void GetRenderLayer();
    int SortingOrder() const;

    virtual void OnCreate() {}
    virtual void OnEnableHook() {}
    virtual void SetTarget(Engine::GameObject* target, CharacterWalkType walkType, std::function<void()> reachToTargetCallback);
    virtual void SetAnimation(std::string_view animName, bool loop, std::function<void()> finishCallback = {});
    virtual void SetCharacterState(Utils::CharacterState state, Engine::GameObject* target = nullptr);
    virtual void SetCharacterLeftRight(bool isLeftSide, bool backSide);
    virtual void OnFrame();
    virtual void MakeOrderCompleteAction() {}
    void SetDirectionWalk(Utils::Direction currentDirection, CharacterWalkType walkType) override;
    virtual void DoSleep() {}
    void CalcDirection(Engine::Vec3 dir) override;

    // The direction class of a segment: components cut to hundredths, so
    // nearly straight segments count as straight.
    static Utils::Direction ClassifyDirection(Engine::Vec3 dir);

protected:
    // The running stage, or null between stages.
    static StageController* Stage();
    // The walk animation for a direction, by the walk style.
    virtual std::string_view WalkAnimation(Utils::Direction d, bool normalWalk) const;
    void ApplyFacing(Utils::Direction d);
    // Plays an animation on track 0 now and reports each completion.
    void PlayNow(std::string_view animName, bool loop, std::function<void()> finishCallback);
    float VerticalPosition() const;
};

}  // namespace Quill::Whiskerdom::Controller
