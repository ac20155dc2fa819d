/*
 * Checks how ObjectPoolManager hands out, takes back and replaces pooled objects. The fixture
 * starts a core world and runs one frame, and the tests then ask for members by pool name and
 * return them under the same name. A member moves between its holder, named after the pool, and
 * the parent given by the caller, and it is inactive while idle.
 */
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/ObjectPoolManager.h"
#include "support/CoreFixture.h"

using Quill::Whiskerdom::Manager::ObjectPoolManager;
using Quill::Whiskerdom::Utils::Constants;

namespace {

struct PoolTest : ::testing::Test {
    std::unique_ptr<Engine::World> world = TestSupport::MakeCoreWorld();
    ObjectPoolManager* pools = nullptr;
    void SetUp() override {
        pools = ObjectPoolManager::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use pools
        // without checking it.
        ASSERT_NE(pools, nullptr);
        world->RunFrames(1);  // holders are made on the manager's first frame
    }
    const std::string coin{Constants::COIN_POOL_NAME};
};

}  // namespace

TEST_F(PoolTest, MembersAreReusedInListOrder) {
    Engine::GameObject* a = pools->GetObjectFromPool(coin, nullptr);
    Engine::GameObject* b = pools->GetObjectFromPool(coin, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // With a null parent the member stays under its pool's holder.
    EXPECT_EQ(a->Parent()->Name(), "Coin");

    // Returned in the opposite order to how they were taken. A queue by return time would now give
    // b first; the pool gives a, the earlier one in its list.
    pools->ReturnObject(b, coin);
    pools->ReturnObject(a, coin);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pools->GetObjectFromPool(coin, nullptr), a);
    EXPECT_EQ(pools->GetObjectFromPool(coin, nullptr), b);
    // Both in use again: the third request grows the pool.
    Engine::GameObject* c = pools->GetObjectFromPool(coin, nullptr);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST_F(PoolTest, MembersGoToTheGivenParentAndComeBackToTheirHolder) {
    Engine::GameObject* stage = world->CreateObject("Stage");
    Engine::GameObject* customer = pools->GetObjectFromPool(std::string(Constants::CUSTOMER_POOL_NAME), stage);
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->Parent(), stage);
    EXPECT_TRUE(customer->ActiveInHierarchy());

    pools->GetObjectFromPool(coin, stage);
    Engine::GameObject* idle = pools->GetObjectFromPool(coin, stage);
    // Leaves one coin idle and the other still in use under the stage, so ReturnAllObjects meets
    // both states.
    pools->ReturnObject(idle, coin);

    // Returns everything, the already idle member too, without harm.
    pools->ReturnAllObjects();
    EXPECT_EQ(stage->ChildCount(), 0u);
    EXPECT_FALSE(customer->ActiveSelf());
    EXPECT_EQ(customer->Parent()->Name(), "Customer");
    EXPECT_FALSE(idle->ActiveSelf());
    EXPECT_EQ(idle->Parent()->Name(), "Coin");
}

TEST_F(PoolTest, UnknownPoolIsLoggedAndGivesNone) {
    EXPECT_EQ(pools->GetObjectFromPool("coin", nullptr), nullptr);  // names are case-sensitive
    EXPECT_TRUE(world->GetLog().Contains("Pool name invalid coin"));
}

TEST_F(PoolTest, MemberDestroyedWithAForeignParentDropsOut) {
    Engine::GameObject* stage = world->CreateObject("Stage");
    ASSERT_NE(pools->GetObjectFromPool(coin, stage), nullptr);
    // The coin is a child of the stage and is destroyed with it, while the pool had it marked as
    // in use.
    world->DestroyImmediate(stage);
    Engine::GameObject* fresh = pools->GetObjectFromPool(coin, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    EXPECT_EQ(fresh->Parent()->Name(), "Coin");
    pools->ReturnAllObjects();  // must not touch the destroyed member
}
