#include "characters/CustomerOrder.h"

#include <algorithm>

#include "characters/ProductController.h"
#include "characters/RendererRef.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"
#include "engine/Renderer.h"
#include "engine/Backend.h"
#include "engine/World.h"

namespace Quill::Whiskerdom::Controller {

WK_REGISTER_COMPONENT(CustomerOrder)

void CustomerOrder::VisitFields(Engine::FieldVisitor& v) {
    v.RefList("orderObjs", orderObjs);
    v.Ref("canvas", canvas);
    Quill::Whiskerdom::Controller::RefRenderer(v, "followRenderer", followRenderer);
}

void CustomerOrder::SetCustomerProduct(const Orders& orders) {
    if (canvas) canvas->SetActive(true);
    size_t i = 0;
    for (; i < orders.size() && i < orderObjs.size(); ++i) {
        Engine::GameObject* entry = orderObjs[i];
        entry->SetActive(true);
        if (Engine::GameObject* icon = entry->Find("Icon"))
            if (auto* sr = icon->GetComponent<Engine::SpriteRenderer>()) {
                sr->SetSprite(ProductController::ProductSprite(orders[i].first));
                sr->size = {};  // native size
            }
        if (Engine::GameObject* count = entry->Find("CountText"))
            if (auto* text = count->GetComponent<Engine::TextRenderer>()) text->SetText(std::to_string(orders[i].second));
    }
    const size_t shown = i;
    for (; i < orderObjs.size(); ++i) orderObjs[i]->SetActive(false);
    Arrange(shown);
}

void CustomerOrder::SetSide(int side) {
    side_ = side < 0 ? -1 : side > 0 ? 1 : 0;
}

void CustomerOrder::Arrange(size_t shown) {
    if (!canvas || shown == 0) return;
    // An entry's square, the bubble's rim around them, where the head is
    // (above the bubble object's feet-relative place) and half its width.
    constexpr float kPitch = 0.62f, kRim = 0.14f, kHeadBelowBubble = 0.6f, kHalfHead = 0.48f, kOverHead = 0.4f;
    // Over the head a row; beside it two columns, so a queue's bubbles stay short.
    const size_t cols = side_ == 0 ? shown : std::min<size_t>(shown, 2);
    const size_t rows = (shown + cols - 1) / cols;
    const float w = cols * kPitch + 2 * kRim, h = rows * kPitch + 2 * kRim;
    for (size_t k = 0; k < shown; ++k) {
        const size_t r = k / cols, inRow = std::min(cols, shown - r * cols);
        const float x = (static_cast<float>(k % cols) - (inRow - 1) / 2.0f) * kPitch;
        const float y = ((rows - 1) / 2.0f - static_cast<float>(r)) * kPitch;
        orderObjs[k]->transform().SetLocalPosition({x, y + 0.05f, 0});
    }
    if (auto* body = canvas->GetComponent<Engine::SpriteRenderer>()) body->size = {w, h};
    Engine::GameObject* tail = canvas->Find("Tail");
    if (side_ == 0) {
        // Its foot stays just over the head, however many rows.
        canvas->transform().SetLocalPosition({0, h / 2 - kOverHead, 0});
        if (tail) {
            tail->transform().SetLocalPosition({0, -h / 2 + 0.03f, 0});
            tail->transform().SetLocalRotation(0);
        }
    } else {
        canvas->transform().SetLocalPosition({side_ * (kHalfHead + w / 2), -kHeadBelowBubble, 0});
        if (tail) {
            // On the edge facing the head, pointing at it.
            tail->transform().SetLocalPosition({-side_ * (w / 2 - 0.03f), 0, 0});
            tail->transform().SetLocalRotation(side_ > 0 ? -90.0f : 90.0f);
        }
    }
}

void CustomerOrder::Hide() {
    if (canvas) canvas->SetActive(false);
}

bool CustomerOrder::Visible() const { return canvas && canvas->ActiveSelf(); }

void CustomerOrder::LateUpdate() {
    // The order only decides what draws over what: with nothing drawn it waits.
    if (!_UpdateSorting || world().GetBackend().IsHeadless()) return;
    _UpdateSorting = false;
    if (canvas && followRenderer) {
        // The bubble draws over its cat: background, then icons and counts above it.
        const int base = followRenderer->sortingOrder;
        renderers_.clear();
        canvas->GetComponentsInChildren<Engine::Renderer>(renderers_, true);
        for (Engine::Renderer* r : renderers_) {
            r->sortingLayer = followRenderer->sortingLayer;
            r->sortingOrder = base + 1 + (&r->gameObject() == canvas ? 0 : 1);
        }
    }
    Engine::DelayedCalls::Of(world()).After(world().GetTime().FixedDeltaTime(), [this] { MakeUpdateSorting(); }, this);
}

void CustomerOrder::MakeUpdateSorting() { _UpdateSorting = true; }

}  // namespace Quill::Whiskerdom::Controller
