#include "characters/CustomerOrder.h"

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
    for (; i < orderObjs.size(); ++i) orderObjs[i]->SetActive(false);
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
