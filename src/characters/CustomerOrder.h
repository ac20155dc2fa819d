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
    // Where the bubble stands: over the head (0), or beside it to the left
    // (-1) or right (+1), for a customer queuing behind another whose face a
    // bubble over its head would cover.
    void SetSide(int side);
    int Side() const { return side_; }
    void Hide();
    bool Visible() const;

    void VisitFields(Engine::FieldVisitor& v) override;
    void LateUpdate() override;

private:
    void MakeUpdateSorting();
    // Sizes the bubble to its shown entries and places it, its entries and its tail.
    void Arrange(size_t shown);
    int side_ = 0;
    std::vector<Engine::Renderer*> renderers_;  // kept to spare an allocation each step
};

}  // namespace Quill::Whiskerdom::Controller
