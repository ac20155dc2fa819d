#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/FieldVisitor.h"
#include "engine/Math.h"

namespace Engine { class SkeletonAnimation; }

namespace Quill::Whiskerdom::Controller {

// The gift box that appears when something new is bought; a tap opens it.
class AddBoxController : public Engine::Component {
    WK_COMPONENT(AddBoxController)
public:
    std::function<void(Engine::Vec3)> callback;
    Engine::SkeletonAnimation* skeleton = nullptr;
    bool canOpen = false;

    void SetData(std::function<void(Engine::Vec3)> onOpen);
    void SetOrder();
    void OnExcute();
    bool CanOpen() const { return canOpen; }

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnDisable() override;
};

}  // namespace Quill::Whiskerdom::Controller
