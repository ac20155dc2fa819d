#pragma once

#include "engine/Component.h"
#include "engine/FieldVisitor.h"

namespace Engine { class Renderer; }

// Marks the surface a customer slot's tip coins are drawn on.
class TipPointRenderConfig : public Engine::Component {
    WK_COMPONENT(TipPointRenderConfig)
public:
    Engine::Renderer* _Surface = nullptr;
    const Engine::Renderer* Surface() const { return _Surface; }
    void VisitFields(Engine::FieldVisitor& v) override;
};

// Marks the counter surface a delivered product is drawn on.
class ProductDeliveryPointRenderConfig : public TipPointRenderConfig {
    WK_COMPONENT(ProductDeliveryPointRenderConfig)
};
