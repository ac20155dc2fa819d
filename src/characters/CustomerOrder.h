#pragma once

#include <utility>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/FieldVisitor.h"

namespace Engine { class Renderer; }

namespace Quill::Whiskerdom::Controller {

// The speech bubble over a customer listing what it still wants.
class CustomerOrder : public Engine::Component {
    WK_COMPONENT(CustomerOrder)
public:
    // Each entry has a child "Icon" (sprite) and a child "CountText" (text).
    std::vector<Engine::GameObject*> orderObjs;
    Engine::GameObject* canvas = nullptr;
    Engine::Renderer* followRenderer = nullptr;
    bool _UpdateSorting = true;

    using Orders = std::vector<std::pair<Utils::ProductType, int32_t>>;
    void SetCustomerProduct(const Orders& orders);
    void Hide();
    bool Visible() const;

    void VisitFields(Engine::FieldVisitor& v) override;
    void LateUpdate() override;

private:
    void MakeUpdateSorting();
    std::vector<Engine::Renderer*> renderers_;  // kept to spare an allocation each step
};

}  // namespace Quill::Whiskerdom::Controller
