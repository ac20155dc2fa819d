#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class RectTransform;
}

// A mask whose size eases between a hidden and a shown size (screen transitions).
class BlankScreenController final : public Engine::Component {
    WK_COMPONENT(BlankScreenController)
public:
    Engine::RectTransform* _MaskObj = nullptr;
    Engine::Vec2 _ShowScale{};
    Engine::Vec2 _HideScale{0, 0};
    Engine::Vec2 _ScaleVec{};
    Engine::Vec2 _OriginVec{};
    bool _OnShow = false;
    bool _OnHide = false;
    float _TimeCount = 0;
    float _MoveTime = 1;

    void Show();
    void Hide();
    void SetShowScale();
    void DoShow();
    void DoHide();

    void Start() override { Show(); }
    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Begin(Engine::Vec2 target);
    // One step towards end; false once it arrived.
    bool Step(Engine::Vec2 end);
};
