/*
 * Gathers the visible price labels of staff, the main character and delivery products, then lifts
 * those that would overlap one in front. Each frame first undoes the lifts kept in lifted_, then
 * measures, sorts and places the labels from front to back. Measuring before the undo would make
 * lifts add up from frame to frame. The component needs a StageController on its own object.
 */
#include "characters/PriceLabelSpacing.h"

#include <algorithm>
#include <vector>

#include "characters/Employee.h"
#include "characters/MainCharacter.h"
#include "characters/ProductController.h"
#include "core/GameManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "stage/DeliveryOrderData.h"
#include "stage/StageController.h"

namespace Quill::Whiskerdom::Controller {

WK_REGISTER_COMPONENT(PriceLabelSpacing)

namespace {

struct Label {
    Engine::GameObject* object;
    float front;  // the owner's foot: lower on screen is drawn in front
    float x0, y0, x1, y1;
    bool Overlaps(const Label& o) const {
        // Boxes closer than kGap count as overlapping. At exactly kGap they do not, so a lifted
        // label clears the one it hit, rounding aside.
        return x0 < o.x1 + PriceLabelSpacing::kGap && o.x0 < x1 + PriceLabelSpacing::kGap && y0 < o.y1 + PriceLabelSpacing::kGap &&
               o.y0 < y1 + PriceLabelSpacing::kGap;
    }
};

bool Shown(const Engine::GameObject* o) { return o && o->ActiveInHierarchy(); }

}  // namespace

void PriceLabelSpacing::LateUpdate() {
    auto* stage = gameObject().GetComponent<StageController>();
    if (!stage) return;
    std::vector<std::pair<Engine::GameObject*, float>> found;
    for (const auto* list : {&stage->currentEmployees, &stage->currentChefs, &stage->currentCashers})
        for (const Employee* e : *list)
            if (Shown(e->_CoinPosition)) found.emplace_back(e->_CoinPosition, e->transform().Position().y);
    if (auto* gm = Manager::GameManager::Instance(); gm && gm->MainCharacter())
        if (const Employee* m = gm->MainCharacter(); Shown(m->_CoinPosition)) found.emplace_back(m->_CoinPosition, m->transform().Position().y);
    for (const auto& d : stage->deliveryList) {
        Engine::GameObject* product = d ? d->product.Get() : nullptr;
        auto* pc = product ? product->GetComponent<ProductController>() : nullptr;
        if (pc && Shown(pc->_TxtCoinPosition)) found.emplace_back(pc->_TxtCoinPosition, product->transform().Position().y);
    }

    // Every label moved last frame goes back to its own place first, shown or not.
    for (auto& [label, lift] : lifted_)
        if (Engine::GameObject* o = label.Get()) {
            // The lift is subtracted rather than an old position restored, so a shift added by
            // other code since then survives.
            Engine::Vec3 local = o->transform().LocalPosition();
            local.y -= lift;
            o->transform().SetLocalPosition(local);
        }
    lifted_.clear();

    std::vector<Label> labels;
    for (auto [object, foot] : found) {
        // The main character is also one of the staff.
        if (std::any_of(labels.begin(), labels.end(), [o = object](const Label& l) { return l.object == o; })) continue;
        const auto* body = object->GetComponent<Engine::SpriteRenderer>();
        // Without a sprite there is no size to measure, so such a label is neither moved nor
        // avoided.
        if (!body) continue;
        const Engine::Vec3 at = object->transform().Position(), scale = object->transform().LossyScale();
        const Engine::Vec2 size = body->DrawSize();
        // Mirrored objects have a negative scale; abs keeps the box's edges in order.
        const float hw = size.x * std::abs(scale.x) / 2, hh = size.y * std::abs(scale.y) / 2;
        labels.push_back({object, foot, at.x - hw, at.y - hh, at.x + hw, at.y + hh});
    }
    // Owners at equal height keep their gathering order, so their labels do not swap places while
    // the lists stay the same.
    std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.front < b.front; });

    std::vector<Label> placed;
    for (Label l : labels) {
        float lift = 0;
        // Each move clears one label; a few suffice for any crowd the shop holds.
        for (int tries = 0; tries < 8; ++tries) {
            auto hit = std::find_if(placed.begin(), placed.end(), [&](const Label& p) { return l.Overlaps(p); });
            if (hit == placed.end()) break;
            // With a placed top at 1.5 and this bottom at 1.2, the move is 0.34 and the new bottom
            // 1.54. An overlap implies a positive value, so labels only go up.
            const float up = hit->y1 + kGap - l.y0;
            l.y0 += up, l.y1 += up, lift += up;
        }
        if (lift > 0) {
            const Engine::Transform* parent = l.object->transform().Parent();
            // The lift is in world units but the position is local: 0.34 under a parent scaled by
            // 2 becomes 0.17. The lower bound avoids dividing by zero.
            const float localLift = lift / std::max(1e-6f, parent ? std::abs(parent->LossyScale().y) : 1.0f);
            Engine::Vec3 local = l.object->transform().LocalPosition();
            local.y += localLift;
            l.object->transform().SetLocalPosition(local);
            lifted_.emplace_back(l.object, localLift);
        }
        // Stored with its lifted box, so labels further back avoid where this one is now drawn.
        placed.push_back(l);
    }
}

}  // namespace Quill::Whiskerdom::Controller
