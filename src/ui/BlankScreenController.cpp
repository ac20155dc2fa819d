/*
 * Eases the mask's size towards a shown or a hidden size over _MoveTime seconds. Show and Hide set
 * their own flag, clear the other's and record the start through Begin; Update then advances
 * whichever is running until Step returns false, which clears the flag.
 */
#include "ui/BlankScreenController.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

WK_REGISTER_COMPONENT(BlankScreenController)

void BlankScreenController::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("_MaskObj", _MaskObj);
    v.Field("_ShowScale", _ShowScale);
    v.Field("_HideScale", _HideScale);
    v.Field("_MoveTime", _MoveTime);
}

void BlankScreenController::Begin(Engine::Vec2 target) {
    const Engine::Vec2 now = _MaskObj ? _MaskObj->Size() : Engine::Vec2{};
    // Starting from the present size lets a Hide called midway through a Show shrink from where
    // the mask stands, without a jump.
    _ScaleVec = target - now;
    _OriginVec = now;
    _TimeCount = 0;
}

void BlankScreenController::Show() {
    _OnShow = true;
    _OnHide = false;
    Begin(_ShowScale);
}

void BlankScreenController::Hide() {
    _OnShow = false;
    _OnHide = true;
    Begin(_HideScale);
}

void BlankScreenController::SetShowScale() {
    if (_MaskObj) _ShowScale = _MaskObj->Size();
}

void BlankScreenController::Update() {
    if (_OnShow) DoShow();
    else if (_OnHide) DoHide();
}

bool BlankScreenController::Step(Engine::Vec2 end) {
    if (!_MaskObj) return false;
    _TimeCount += world().GetTime().DeltaTime();
    if (_MoveTime < _TimeCount) {
        _MaskObj->SetSize(end);
        return false;
    }
    // Ease in and out from 0 to 1 over the move time.
    const float f = (std::cos((_TimeCount * 180 / _MoveTime + 180) * Engine::Deg2Rad) + 1) / 2;
    // With a _MoveTime of 1, a _TimeCount of 0.25 gives cos 225° = -0.707 and f of about 0.15; at
    // 0.5 f is 0.5.
    _MaskObj->SetSize(_OriginVec + _ScaleVec * f);
    return true;
}

void BlankScreenController::DoShow() {
    if (!Step(_ShowScale)) _OnShow = false;
}

void BlankScreenController::DoHide() {
    if (!Step(_HideScale)) _OnHide = false;
}
