#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "characters/Customer.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "host/GreedyBot.h"
#include "stage/StageController.h"
#include "support/ShippedGame.h"

using namespace Quill::Whiskerdom;
using Controller::Customer;

namespace {

struct Area {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(Engine::Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    float Size() const { return std::max(0.f, x1 - x0) * std::max(0.f, y1 - y0); }
    float Shared(const Area& o) const {
        return std::max(0.f, std::min(x1, o.x1) - std::max(x0, o.x0)) * std::max(0.f, std::min(y1, o.y1) - std::max(y0, o.y0));
    }
};

// What is drawn of a cat: the box round the visible parts of its skeleton,
// pulled in by the parts' transparent margins.
Area BodyOf(const Controller::Character& c) {
    Area a;
    c.skeleton->ForEachAttachment([&](const Engine::Sprite& s, const Engine::Affine& m, Engine::Color colour) {
        if (colour.a <= 0.05f) return;
        const Engine::Vec2 size = s.Size();
        const float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
        for (Engine::Vec2 corner : {Engine::Vec2{x0, y0}, Engine::Vec2{x0 + size.x, y0}, Engine::Vec2{x0, y0 + size.y},
                                    Engine::Vec2{x0 + size.x, y0 + size.y}})
            a.Add(m.Apply({corner.x * 0.9f, corner.y * 0.9f}));
    });
    return a;
}

// A customer spawned this frame still holds the slot of its last visit, maybe
// in a shop left since: only the current shop's slots count.
bool AtItsPlace(const Customer& c, const Controller::StageController& stage) {
    const auto& slots = stage.customerSlots;
    if (!c.currentSlot || std::find(slots.begin(), slots.end(), c.currentSlot) == slots.end()) return false;
    const Engine::Vec3 p = c.transform().Position(), at = c.currentSlot->customerPoint->transform().Position();
    return std::abs(p.x - at.x) < 0.05f && std::abs(p.y - at.y) < 0.05f;
}

struct Played {
    TestSupport::Folder f{TestSupport::FreshTempDir("crowding")};
    TestSupport::ShippedGame game{f.dir};
    Host::GreedyBot bot{game.W()};
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 70); ++i) {
            game.W().RunFrames(1);
            bot.Tick();
        }
    }
    int32_t StageId() { return game.Save().StageId; }
};

}  // namespace

// The greedy bot's game through its first shops, looked at twice a second:
// customers waiting one behind another never hide each other beyond the
// brush of an ear against a paw.
TEST(ShopCrowding, QueuedCustomersStayInSight) {
    Played p;
    std::map<int32_t, int> pairsSeen;
    for (int look = 0; look < 2 * 60 * 75 && p.StageId() <= 4; ++look) {
        p.Play(0.5f);
        std::vector<Customer*> waiting;
        if (p.game.Stage())
            for (Customer* c : p.game.Stage()->currentCustomers)
                if (AtItsPlace(*c, *p.game.Stage())) waiting.push_back(c);
        for (size_t i = 0; i < waiting.size(); ++i)
            for (size_t j = i + 1; j < waiting.size(); ++j) {
                const Area a = BodyOf(*waiting[i]), b = BodyOf(*waiting[j]);
                const float shared = a.Shared(b) / std::min(a.Size(), b.Size());
                const float dx = waiting[i]->transform().Position().x - waiting[j]->transform().Position().x;
                if (std::abs(dx) < 0.1f) ++pairsSeen[p.StageId()];
                EXPECT_LE(shared, 0.15f) << waiting[i]->gameObject().Name() << " and " << waiting[j]->gameObject().Name()
                                          << " on stage " << p.StageId() << " at " << p.game.W().GetTime().TimeSinceStart() << " s";
            }
        if (HasFailure()) break;
    }
    for (int32_t stage : {1, 2, 3}) EXPECT_GT(pairsSeen[stage], 20) << "no one ever stood behind another on stage " << stage;
}
