#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/FieldVisitor.h"

namespace Engine {
class ParticleEmitter;
class Renderer;
class TextRenderer;
}  // namespace Engine

namespace Quill::Whiskerdom::Controller {

// The pile of tip coins at a customer slot; a tap turns it into gold.
class CoinTipController : public Engine::Component {
    WK_COMPONENT(CoinTipController)
public:
    int64_t tipTotal = 0;
    Engine::TextRenderer* tipText = nullptr;
    Engine::Renderer* _MainRender = nullptr;
    Engine::Renderer* _Shadow = nullptr;
    Engine::ParticleEmitter* _CoinCollectFx = nullptr;

    int64_t TipTotal() const { return tipTotal; }
    void SetTipTotal(int64_t total) {
        tipTotal = total;
        SetValue();
    }
    void SetValue();
    void SetCoinFx(Engine::ParticleEmitter* fx) { _CoinCollectFx = fx; }
    // True when an effect played (the sound goes with it).
    bool PlayFx();
    void SetShadowOverLap(const Engine::Renderer* surface);

    void VisitFields(Engine::FieldVisitor& v) override;
};

}  // namespace Quill::Whiskerdom::Controller
