#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "characters/CargoCustomer.h"
#include "characters/Customer.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "characters/Employee.h"
#include "characters/MainCharacter.h"
#include "characters/ProductController.h"
#include "engine/Renderer.h"
#include "stage/DeliveryOrderData.h"
#include "core/GameManager.h"
#include "host/GreedyBot.h"
#include "stage/PointRoadController.h"
#include "stage/Stage6Controller.h"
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

// On the cargo shop the line's places count as well.
bool AtItsPlaceOrInLine(Customer& c, Controller::StageController& stage) {
    if (AtItsPlace(c, stage)) return true;
    auto* cargoShop = dynamic_cast<Stage6Controller*>(&stage);
    auto* cargo = dynamic_cast<Controller::CargoCustomer*>(&c);
    if (!cargoShop || !cargo || !cargo->CurrentQueueSlot()) return false;
    const auto& line = cargoShop->_QueuePointList;
    if (std::find(line.begin(), line.end(), cargo->CurrentQueueSlot()) == line.end()) return false;
    const Engine::Vec3 p = c.transform().Position(), at = cargo->CurrentQueueSlot()->transform().Position();
    return std::abs(p.x - at.x) < 0.05f && std::abs(p.y - at.y) < 0.05f;
}

struct Played {
    explicit Played(bool developer = false) : game{f.dir, developer} {}
    TestSupport::Folder f{TestSupport::FreshTempDir("crowding")};
    TestSupport::ShippedGame game;
    Host::GreedyBot bot{game.W()};
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 70); ++i) {
            game.W().RunFrames(1);
            bot.Tick();
        }
    }
    int32_t StageId() { return game.Save().StageId; }
};

// Looked at once: customers waiting one behind another never hide each other
// beyond the brush of an ear against a paw. Counts the pairs standing in one
// column, one behind the other.
int CustomersInSight(Played& p) {
    int behind = 0;
    auto* stage = p.game.Stage();
    if (!stage) return 0;
    std::vector<Customer*> waiting;
    for (Customer* c : stage->currentCustomers)
        if (AtItsPlaceOrInLine(*c, *stage)) waiting.push_back(c);
    for (size_t i = 0; i < waiting.size(); ++i)
        for (size_t j = i + 1; j < waiting.size(); ++j) {
            const Area a = BodyOf(*waiting[i]), b = BodyOf(*waiting[j]);
            const float shared = a.Shared(b) / std::min(a.Size(), b.Size());
            const Engine::Vec3 pi = waiting[i]->transform().Position(), pj = waiting[j]->transform().Position();
            if (std::abs(pi.x - pj.x) < 0.1f) ++behind;
            EXPECT_LE(shared, 0.15f) << waiting[i]->gameObject().Name() << " and " << waiting[j]->gameObject().Name()
                                      << " on stage " << p.StageId() << " at " << p.game.W().GetTime().TimeSinceStart() << " s";
        }
    return behind;
}

// A later shop opened from the developer panel, as a tester reaches it: after
// the bot has played the first one for a while.
void OpenFromPanel(Played& p, int stage) {
    p.Play(12 * 60);
    for (int i = 0; i < 3; ++i) {
        p.game.W().GetInput().PressKey(Engine::Input::kEscape);
        p.game.Run(0.6f);
    }
    p.game.Tap("CheatBtn");
    p.game.Tap("Input");
    p.game.W().GetInput().AddText(std::to_string(stage));
    p.game.W().RunFrames(1);
    p.game.Tap("ConfirmBtn");
    p.game.Run(0.1f);
    p.game.WaitForShop();
}

}  // namespace

// The greedy bot's game through its first shops, looked at twice a second.
TEST(ShopCrowding, QueuedCustomersStayInSight) {
    Played p;
    std::map<int32_t, int> pairsSeen;
    for (int look = 0; look < 2 * 60 * 75 && p.StageId() <= 4 && !HasFailure(); ++look) {
        p.Play(0.5f);
        pairsSeen[p.StageId()] += CustomersInSight(p);
    }
    for (int32_t stage : {1, 2, 3}) EXPECT_GT(pairsSeen[stage], 20) << "no one ever stood behind another on stage " << stage;
}

// The cargo shop's single-file line turns back through the rows: the cats
// along it stay as clear of each other as in the rows of the other shops.
TEST(ShopCrowding, TheCargoLineStaysInSight) {
    Played p{true};
    OpenFromPanel(p, 6);
    ASSERT_EQ(p.StageId(), 6);
    int behind = 0;
    for (int look = 0; look < 2 * 60 * 15 && !HasFailure(); ++look) {
        p.Play(0.5f);
        behind += CustomersInSight(p);
    }
    EXPECT_GT(behind, 20) << "the line never reached its turn";
}

namespace {

std::vector<Controller::Employee*> StaffOf(Controller::StageController& stage) {
    std::vector<Controller::Employee*> staff;
    for (const auto* list : {&stage.currentEmployees, &stage.currentChefs, &stage.currentCashers})
        for (Controller::Employee* e : *list)
            if (std::find(staff.begin(), staff.end(), e) == staff.end()) staff.push_back(e);
    if (auto* gm = Manager::GameManager::Instance(); gm && gm->MainCharacter() &&
        std::find(staff.begin(), staff.end(), gm->MainCharacter()) == staff.end())
        staff.push_back(gm->MainCharacter());
    return staff;
}

// The price labels shown now, over carrying cats and over products waiting on
// a hatch: no two of them overlap, so every price reads. Returns how many
// show, or none after an overlap.
std::optional<size_t> LabelsApart(Played& p) {
    auto* stage = p.game.Stage();
    std::vector<std::pair<const Engine::GameObject*, Area>> shown;
    auto add = [&](const Engine::GameObject* label) {
        if (!label || !label->ActiveInHierarchy()) return;
        for (const auto& s : shown)
            if (s.first == label) return;
        const auto* body = label->GetComponent<Engine::SpriteRenderer>();
        const Engine::Vec3 at = label->transform().Position();
        const Engine::Vec2 half = body->DrawSize() / 2;
        Area a;
        a.Add({at.x - half.x, at.y - half.y});
        a.Add({at.x + half.x, at.y + half.y});
        shown.emplace_back(label, a);
    };
    for (auto* e : StaffOf(*stage)) add(e->_CoinPosition);
    for (const auto& d : stage->deliveryList)
        if (auto* product = d->product.Get())
            if (auto* pc = product->GetComponent<Controller::ProductController>()) add(pc->_TxtCoinPosition);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i].second.Shared(shown[j].second) > 0) {
                ADD_FAILURE() << "price labels over " << shown[i].first->Parent()->Name() << " and " << shown[j].first->Parent()->Name()
                              << " overlap on stage " << p.StageId() << " at " << p.game.W().GetTime().TimeSinceStart() << " s";
                return std::nullopt;
            }
    return shown.size();
}

// Looked at twice a second for `minutes`: no two members of staff stand still
// in one another (one waiting on the spot another works or waits at) and, with
// labelLooks, no two prices overlap (counting the looks that showed two or
// more). Counts the looks that found at least two cats standing still.
int StaffStayApart(Played& p, int minutes, int* labelLooks = nullptr) {
    int looked = 0;
    for (int look = 0; look < 2 * 60 * minutes; ++look) {
        p.Play(0.5f);
        auto* stage = p.game.Stage();
        if (!stage) continue;
        const auto staff = StaffOf(*stage);
        std::vector<Engine::Vec3> before;
        for (auto* e : staff) before.push_back(e->transform().Position());
        p.Play(2.0f / 70);
        std::vector<size_t> still;
        for (size_t i = 0; i < staff.size(); ++i) {
            const Engine::Vec3 now = staff[i]->transform().Position();
            if (std::abs(now.x - before[i].x) + std::abs(now.y - before[i].y) < 1e-4f) still.push_back(i);
        }
        if (still.size() >= 2) ++looked;
        if (labelLooks) {
            const auto labels = LabelsApart(p);
            if (!labels) return looked;
            if (*labels >= 2) ++*labelLooks;
        }
        for (size_t a = 0; a < still.size(); ++a)
            for (size_t b = a + 1; b < still.size(); ++b) {
                const Engine::Vec3 pa = staff[still[a]]->transform().Position(), pb = staff[still[b]]->transform().Position();
                const bool together = std::abs(pa.x - pb.x) < 0.4f && std::abs(pa.y - pb.y) < 0.4f;
                EXPECT_FALSE(together) << staff[still[a]]->gameObject().Name() << " and " << staff[still[b]]->gameObject().Name()
                                       << " stand at (" << pa.x << ", " << pa.y << ") on stage " << p.StageId() << " at "
                                       << p.game.W().GetTime().TimeSinceStart() << " s";
                if (together) return looked;
            }
    }
    return looked;
}

}  // namespace

// The first shops as the bot plays them: staff at work and staff waiting for
// it each hold a place of their own, and the prices over cats carrying a sale
// never cover one another.
TEST(ShopCrowding, StaffKeepTheirOwnPlacesInTheFirstShops) {
    Played p;
    int labelLooks = 0;
    EXPECT_GT(StaffStayApart(p, 75, &labelLooks), 40);
    EXPECT_GT(labelLooks, 500) << "seldom two prices shown at once: the labels were hardly tried";
    EXPECT_GE(p.StageId(), 3);
}

// Shops 5 and 7, opened from the developer panel after the first one and then
// played by the bot: more staff than beds on the first, no beds for anyone on
// the last, and prices over products waiting on the hatches as well.
TEST(ShopCrowding, StaffKeepTheirOwnPlacesInTheLastShops) {
    for (int stage : {5, 7}) {
        Played p{true};
        OpenFromPanel(p, stage);
        ASSERT_EQ(p.StageId(), stage);
        int labelLooks = 0;
        EXPECT_GT(StaffStayApart(p, 60, &labelLooks), 1000) << "stage " << stage;
        EXPECT_GT(labelLooks, 100) << "stage " << stage << ": seldom two prices shown at once";
    }
}
