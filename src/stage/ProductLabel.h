#pragma once

#include "core/Enums.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"

namespace Quill::Whiskerdom::Controller {

// Binds a product of the stage to its on-stage product canvas.
struct ProductLabel {
    Utils::ProductType productType = Utils::ProductType::None;
    Engine::GameObject* productCanvas = nullptr;

    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("productType", productType);
        v.Ref("productCanvas", productCanvas);
    }
};

}  // namespace Quill::Whiskerdom::Controller
