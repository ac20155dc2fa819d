/*
 * Runs a shop with a drawing backend and checks the order in which renderers are painted, where a
 * later index covers an earlier one. Each test opens its own world, waits for the cats to arrive,
 * places or equips them, then runs frames so that the game's sorting catches up before the order
 * is read. Cats are compared as whole spans of indices, so one cat's parts may not be interleaved
 * with another's. The last test also opens a world without the drawing backend, where bubbles are
 * left unsorted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "characters/Customer.h"
#include "characters/Employee.h"
#include "characters/ProductController.h"
#include "core/ObjectPoolManager.h"
#include "engine/Backend.h"
#include "engine/Renderer.h"
#include "stage/ShopFixture.h"

using Engine::Renderer;
using Engine::Vec3;
using Quill::Whiskerdom::Controller::Character;
using Quill::Whiskerdom::Controller::Employee;
using Quill::Whiskerdom::Controller::StageController;
using TestSupport::Product;
using TestSupport::SaveWith;
using TestSupport::ShopWorld;

namespace {

// Stands in for a window: the game keeps up what only matters when drawn.
struct DrawingBackend final : Engine::Backend {
    bool IsHeadless() const override { return false; }
};

// The shipped first shop with two customers and two staff (upgrades 101 and
// 102), so the real cat templates with their bubbles and bars are drawn.
struct DrawWorld {
    // substr(1) drops the opening brace of the saved JSON, so the tutorial step can be put in
    // front of its fields.
    ShopWorld shop{"{\"TutorialStep\":5000," + SaveWith(1, 0, Product(1, 1, 1, 1), "101,102").substr(1), "draw", 3,
                   WHISKERDOM_SOURCE_CONTENT_DIR};
    StageController* stage = nullptr;

    // The backend goes in before the stage is fetched and any frames are run here. Callers must
    // assert the result: the tests index the first two customers and staff, which exist only once
    // the wait has succeeded.
    bool Open(bool drawing = true) {
        if (drawing) shop.world->SetBackend(std::make_unique<DrawingBackend>());
        stage = shop.Stage();
        return stage && shop.RunFor(40, [&] { return stage->currentCustomers.size() == 2 && stage->currentEmployees.size() == 2; });
    }
    std::vector<Renderer*> Drawn() { return Engine::RenderSettings::Of(*shop.world).InDrawOrder(); }
};

// A renderer that is not drawn gives drawn.size(), so callers check the index against the size
// before trusting a comparison.
size_t IndexOf(const std::vector<Renderer*>& drawn, const Renderer* r) {
    return static_cast<size_t>(std::find(drawn.begin(), drawn.end(), r) - drawn.begin());
}

// Where the cat's own renderers (its skeleton, bubble, bar) fall in the draw;
// the price labels float above everything in their own layer.
std::pair<size_t, size_t> Span(const std::vector<Renderer*>& drawn, Character& cat) {
    // Starts inverted so the first renderer found sets both ends; with no match the result stays
    // {size, 0}.
    size_t first = drawn.size(), last = 0;
    for (Renderer* r : cat.gameObject().GetComponentsInChildren<Renderer>()) {
        if (r->sortingLayer != cat.renderer->sortingLayer) continue;
        const size_t i = IndexOf(drawn, r);
        EXPECT_LT(i, drawn.size()) << r->gameObject().Path() << " is not drawn";
        first = std::min(first, i);
        last = std::max(last, i);
    }
    return {first, last};
}

// Puts two cats one above the other and lets a frame sort them.
void Stack(DrawWorld& w, Character& upper, Character& lower, float yUpper, float yLower) {
    upper.transform().SetPosition({-1, yUpper, 0});
    lower.transform().SetPosition({1, yLower, 0});
    w.shop.world->RunFrames(1);
}

}  // namespace

TEST(DrawingOrder, LowerCatsDrawInFrontOfHigherOnes) {
    DrawWorld w;
    ASSERT_TRUE(w.Open());
    struct Case {
        const char* what;
        Character* upper;
        Character* lower;
        float yUpper, yLower;
    };
    auto& customers = w.stage->currentCustomers;
    auto& staff = w.stage->currentEmployees;
    // Each pair is tried both ways round: an order that merely followed the list would pass one
    // case and fail its swap.
    const Case cases[] = {
        {"customers", customers[0], customers[1], -3.0f, -4.0f},
        {"customers, swapped", customers[1], customers[0], -3.0f, -4.0f},
        {"staff", staff[0], staff[1], 1.0f, 0.0f},
        {"staff, swapped", staff[1], staff[0], 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Stack(w, *c.upper, *c.lower, c.yUpper, c.yLower);
        // Height can only be judged within one layer, and Span looks at the cat's own layer alone.
        ASSERT_EQ(c.upper->renderer->sortingLayer, c.lower->renderer->sortingLayer) << c.what;
        const auto drawn = w.Drawn();
        const auto up = Span(drawn, *c.upper);
        const auto low = Span(drawn, *c.lower);
        // If the higher cat fills indices 4 to 7, the lower one must start at 8 or later.
        EXPECT_LT(up.second, low.first) << c.what << ": every part of the higher cat is drawn before the lower one";
    }
}

TEST(DrawingOrder, ACarriedProductDrawsWithItsCarrier) {
    DrawWorld w;
    ASSERT_TRUE(w.Open());
    Employee* carrier = w.stage->currentEmployees[0];
    Employee* other = w.stage->currentEmployees[1];
    Engine::GameObject* product = Quill::Whiskerdom::Manager::ObjectPoolManager::Instance()->GetObjectFromPool("Product");
    ASSERT_NE(product, nullptr);
    auto* pc = product->GetComponent<Quill::Whiskerdom::Controller::ProductController>();
    ASSERT_NE(pc, nullptr);
    // The product is attached at the carrier's ProductPoint and also handed to the carrier, so
    // both sides of the link are set before any frame sorts them.
    pc->SetParent(&carrier->gameObject(), carrier->ProductPoint);
    carrier->SetProduct(product);
    for (bool backSide : {false, true}) {
        // Set before the frame runs, so that the sorting in that frame already sees which way the
        // carrier faces.
        carrier->_OnBackSide = backSide;
        // The other cat just below and just above the carrier.
        for (float otherY : {-0.2f, 0.2f}) {
            carrier->transform().SetPosition({-1, 0, 0});
            other->transform().SetPosition({1, otherY, 0});
            w.shop.world->RunFrames(1);
            const auto drawn = w.Drawn();
            const size_t item = IndexOf(drawn, pc->Renderer());
            const size_t cat = IndexOf(drawn, carrier->renderer);
            const auto beside = Span(drawn, *other);
            ASSERT_LT(item, drawn.size());
            // A smaller index is painted earlier: on the back the product comes before the
            // carrier's renderer, otherwise after it.
            EXPECT_EQ(item < cat, backSide) << "held behind only when carried on the back";
            // At -0.2 the other cat is lower and so in front, and the product must precede its
            // first part; at 0.2 the product must follow its last part.
            const bool otherInFront = otherY < 0;
            EXPECT_TRUE(otherInFront ? item < beside.first : item > beside.second)
                << "back " << backSide << ", other at " << otherY << ": nothing comes between a cat and what it carries";
        }
    }
}

TEST(DrawingOrder, AnOrderBubbleDrawsJustAboveItsCatOnlyWhenDrawn) {
    for (bool drawn : {true, false}) {
        // A fresh world for each pass, since the backend is chosen when it opens.
        DrawWorld w;
        ASSERT_TRUE(w.Open(drawn));
        auto* cat = w.stage->currentCustomers[0];
        auto* order = cat->customerOrder;
        ASSERT_NE(order, nullptr);
        ASSERT_NE(order->canvas, nullptr);
        order->SetCustomerProduct({{w.stage->StageConfig().products[0].product, 2}});
        ASSERT_NE(order->followRenderer, nullptr);
        w.shop.world->RunFrames(3);
        const int base = order->followRenderer->sortingOrder;
        for (Renderer* r : order->canvas->GetComponentsInChildren<Renderer>(true)) {
            // With the cat at order 10, the bubble belongs at 11 and its contents at 12.
            const int above = &r->gameObject() == order->canvas ? 1 : 2;  // the bubble, then what it lists
            // A walking cat's order moves on a little before the bubble's next sort.
            const int off = std::abs(r->sortingOrder - (base + above));
            if (drawn) {
                EXPECT_EQ(r->sortingLayer, order->followRenderer->sortingLayer) << r->gameObject().Path();
                // The slack of 2 lets a bubble expected at 11 sit anywhere from 9 to 13; the
                // headless pass must land outside that same band, so the two outcomes cannot be
                // confused.
                EXPECT_LE(off, 2) << r->gameObject().Path();
            } else {
                EXPECT_GT(off, 2) << r->gameObject().Path() << ": headless, nothing is drawn to sort";
            }
        }
    }
}
