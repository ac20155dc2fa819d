#pragma once

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"

namespace Quill::Whiskerdom::Controller {

// The counter between producers and cashers.
struct DeliverySlot {
    Engine::GameObject* takePoint = nullptr;     // where a producer puts the product down
    Engine::GameObject* getPoint = nullptr;      // where a casher picks it up
    Engine::GameObject* productPoint = nullptr;  // where the product sits
    bool _BeEmpty = true;                        // false while a product is placed or on its way

    void VisitFields(Engine::FieldVisitor& v) {
        v.Ref("takePoint", takePoint);
        v.Ref("getPoint", getPoint);
        v.Ref("productPoint", productPoint);
        v.Field("_BeEmpty", _BeEmpty);
    }
};

}  // namespace Quill::Whiskerdom::Controller
