#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/Customer.h"
#include "characters/CustomerOrder.h"
#include "engine/Renderer.h"
#include "host/GreedyBot.h"
#include "stage/StageController.h"
#include "support/ShippedGame.h"

using namespace Quill::Whiskerdom;
using Controller::Customer;

namespace {

struct Area {
    float x0, y0, x1, y1;
    bool Overlaps(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A cat's face, from the skeleton's head: above its feet, a head wide.
Area FaceOf(const Customer& c) {
    const Engine::Vec3 p = c.transform().Position();
    return {p.x - 0.36f, p.y + 0.5f, p.x + 0.36f, p.y + 1.2f};
}

// The drawn bubble body, as the renderer places it.
Area BubbleOf(const Controller::CustomerOrder& order) {
    const auto* body = order.canvas->GetComponent<Engine::SpriteRenderer>();
    const Engine::Vec3 c = order.canvas->transform().Position();
    const Engine::Vec2 s = body->DrawSize();
    return {c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2};
}

bool AtItsPlace(const Customer& c) {
    if (!c.currentSlot || !c.currentSlot->customerPoint) return false;
    const Engine::Vec3 p = c.transform().Position(), at = c.currentSlot->customerPoint->transform().Position();
    return std::abs(p.x - at.x) < 0.05f && std::abs(p.y - at.y) < 0.05f;
}

}  // namespace

// The first shop as the greedy bot plays it, past the upgrades that open its
// queue: while customers wait one behind another, no order bubble lies over
// the face of a customer standing at its place.
TEST(OrderBubble, NoBubbleCoversAFaceInTheQueue) {
    TestSupport::Folder f{TestSupport::FreshTempDir("bubbles")};
    TestSupport::ShippedGame game(f.dir);
    Host::GreedyBot bot(game.W());
    auto play = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 70); ++i) {
            game.W().RunFrames(1);
            bot.Tick();
        }
    };
    play(11 * 60);
    int queuedWithBubbles = 0, checks = 0;
    for (int look = 0; look < 240; ++look) {
        play(0.5f);
        std::vector<Customer*> customers;
        for (Customer* c : game.W().FindObjectsOfType<Customer>())
            if (c->gameObject().ActiveInHierarchy()) customers.push_back(c);
        for (Customer* shower : customers) {
            if (!shower->customerOrder || !shower->customerOrder->Visible()) continue;
            if (shower->currentSlot && shower->currentSlot->row > 0) ++queuedWithBubbles;
            const Area bubble = BubbleOf(*shower->customerOrder);
            for (Customer* other : customers) {
                if (other == shower || !AtItsPlace(*other)) continue;
                ++checks;
                EXPECT_FALSE(bubble.Overlaps(FaceOf(*other)))
                    << shower->gameObject().Name() << "'s bubble covers " << other->gameObject().Name() << "'s face at "
                    << game.W().GetTime().TimeSinceStart() << " s";
            }
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(queuedWithBubbles, 20) << "the queue never filled: nothing was looked at";
    EXPECT_GT(checks, 100);
}
