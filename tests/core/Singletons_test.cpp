/*
 * Tests the two kinds of singleton component with small probe classes. SingletonMonoDontDestroy
 * makes its object from a template, keeps it across scene changes and makes none when the template
 * is absent or the object was destroyed. SingletonMono makes a plain object on demand, which goes
 * with its scene. Both keep to one instance per world, so the tests build worlds one after another
 * and ask Instance() again after each change.
 */
#include <gtest/gtest.h>

#include "core/SingletonMono.h"
#include "core/SingletonMonoDontDestroy.h"
#include "engine/ComponentRegistry.h"
#include "support/CoreFixture.h"

using namespace Quill::Whiskerdom::Utils;

namespace {

class ProbeManager final : public SingletonMonoDontDestroy<ProbeManager> {
    WK_COMPONENT(ProbeManager)
public:
    // Stays null until Awake has run, so comparing it with the finished manager also proves that
    // Awake was called.
    ProbeManager* seenInAwake = nullptr;
    // A manager that reaches for itself while being made must not make a second one.
    void Awake() override { seenInAwake = Instance(); }
};
WK_REGISTER_COMPONENT(ProbeManager)

class ProbeWithoutTemplate final : public SingletonMonoDontDestroy<ProbeWithoutTemplate> {
    WK_COMPONENT(ProbeWithoutTemplate)
};
// Registered like the other probes, so that a null Instance() comes from the lacking template
// alone.
WK_REGISTER_COMPONENT(ProbeWithoutTemplate)

class ProbeSceneManager final : public SingletonMono<ProbeSceneManager> {
    WK_COMPONENT(ProbeSceneManager)
};
WK_REGISTER_COMPONENT(ProbeSceneManager)

}  // namespace

TEST(SingletonMonoDontDestroy, MadeOnceFromItsTemplateAndSurvivesScenes) {
    auto world = TestSupport::MakeCoreWorld();
    world->RegisterScene("Other", [](Engine::World&) {});
    ProbeManager* first = ProbeManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->seenInAwake, first);
    EXPECT_EQ(first->gameObject().Name(), "(singleton) ProbeManager");
    EXPECT_EQ(world->FindObjectsOfType<ProbeManager>().size(), 1u);

    world->LoadSceneNow("Other");
    EXPECT_EQ(ProbeManager::Instance(), first);
    EXPECT_EQ(world->FindObjectsOfType<ProbeManager>().size(), 1u);
}

TEST(SingletonMonoDontDestroy, StateBelongsToTheWorld) {
    ProbeManager* inFirst = nullptr;
    {
        auto world = TestSupport::MakeCoreWorld();
        inFirst = ProbeManager::Instance();
        ASSERT_NE(inFirst, nullptr);
    }
    auto world = TestSupport::MakeCoreWorld();
    ProbeManager* inSecond = ProbeManager::Instance();
    ASSERT_NE(inSecond, nullptr);
    // Checks the owner and not that the two pointers differ, because the second world may well
    // reuse the memory of the first.
    EXPECT_EQ(&inSecond->world(), world.get());
}

TEST(SingletonMonoDontDestroy, NoneWithoutTemplateAndAfterDestruction) {
    auto world = TestSupport::MakeCoreWorld();
    EXPECT_EQ(ProbeWithoutTemplate::Instance(), nullptr);

    ProbeManager* m = ProbeManager::Instance();
    ASSERT_NE(m, nullptr);
    world->DestroyImmediate(&m->gameObject());
    // The template still exists, yet a destroyed manager must not come back when something asks
    // for it late, for example during shutdown.
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_TRUE(world->FindObjectsOfType<ProbeManager>().empty());
}

TEST(SingletonMonoDontDestroy, AdoptsAnObjectAlreadyInTheScene) {
    auto world = TestSupport::MakeCoreWorld();
    // Placed before the first call of Instance(), which must find this one instead of making
    // another from the template.
    auto* placed = world->CreateObject("Placed")->AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), placed);
}

TEST(SingletonMono, MadeOnDemandAndDuplicatesRemoveThemselves) {
    auto world = TestSupport::MakeCoreWorld();
    EXPECT_TRUE(ProbeSceneManager::IsNull());
    ProbeSceneManager* made = ProbeSceneManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(ProbeSceneManager::IsNull());
    EXPECT_EQ(made->gameObject().Name(), "ProbeSceneManager");

    Engine::GameObject* second = world->CreateObject("Second");
    second->AddComponent<ProbeSceneManager>();
    // The duplicate is looked for after a frame has run; it takes its whole object with it, while
    // the first instance stays.
    world->RunFrames(1);
    EXPECT_EQ(world->Find("Second"), nullptr);
    EXPECT_EQ(ProbeSceneManager::Instance(), made);

    // Scene objects go with their scene; the next access makes a fresh one.
    world->RegisterScene("Other", [](Engine::World&) {});
    world->LoadSceneNow("Other");
    EXPECT_TRUE(ProbeSceneManager::IsNull());
}
