/*
 * Pins down when a World calls component hooks and how objects are found, parented, kept and
 * destroyed. Small components append "name:hook" lines to a shared list, and the tests compare
 * that list with the exact expected order after creating, toggling, destroying or running a frame.
 * Hooks fire partly at once, inside calls such as AddComponent and SetActive, and partly in the
 * passes of Frame, so tests clear the list between steps. The later tests leave the list aside and
 * check lookups by type and path, and world positions under parents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

using namespace Engine;

namespace {

// Points at the running test's list, set in SetUp and cleared in TearDown. Each test's World is a
// local of the test body, so it is gone before TearDown and its last callbacks still find a live
// list.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
    WK_COMPONENT(Recorder)
public:
    explicit Recorder(std::string id = "r") : id_(std::move(id)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }

private:
    void Log(const char* what) { if (g_calls) g_calls->push_back(id_ + ":" + what); }
    std::string id_;
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> calls;
    WorldOptions Opts() { WorldOptions o; o.echoLog = false; return o; }
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
};

}  // namespace

TEST_F(LifecycleTest, CallbackOrderFromCreationToDestruction) {
    World world(Opts());
    GameObject* go = world.CreateObject("cat");
    go->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent itself; Start waits for the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));

    calls.clear();
    world.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));

    calls.clear();
    go->SetActive(false);
    world.Frame(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnDisable"}));

    calls.clear();
    go->SetActive(true);
    world.Frame(0.0f);  // no fixed step; Start is not called again
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnEnable", "r:Update", "r:LateUpdate"}));

    calls.clear();
    world.Destroy(go);
    EXPECT_TRUE(calls.empty()) << "destroy is deferred to the end of the frame";
    world.Frame(0.0f);
    // The object marked for destruction still gets its full turn in this frame. OnDisable comes
    // before OnDestroy, and only then does Find stop seeing it.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(world.Find("cat"), nullptr);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesEverythingBelowAndWeakRefsDie) {
    World world(Opts());
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent);
    child->AddComponent<Recorder>("child");
    Weak<GameObject> weakChild(child);

    calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"child:OnDisable"}));
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    // A component added under an inactive parent sleeps until it is activated.
    calls.clear();
    child->AddComponent<Recorder>("late");
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    // The first component was already awake, so it only gets OnEnable. The late one gets its
    // postponed Awake first, and the two follow the order in which they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"child:OnEnable", "late:Awake", "late:OnEnable"}));

    world.Destroy(parent);
    world.Frame(0.0f);
    EXPECT_FALSE(weakChild) << "children die with their parent";
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneChanges) {
    World world(Opts());
    int built = 0;
    world.RegisterScene("A", [&](World& w) { w.CreateObject("fromA"); ++built; });
    world.RegisterScene("B", [&](World& w) { w.CreateObject("fromB"); ++built; });
    world.LoadSceneNow("A");
    GameObject* keeper = world.CreateObject("keeper");
    keeper->AddComponent<Recorder>("keeper");
    world.DontDestroyOnLoad(keeper);

    world.LoadScene("B");
    EXPECT_NE(world.Find("fromA"), nullptr) << "loading takes effect at the end of the frame";
    world.Frame(0.0f);
    EXPECT_EQ(world.Find("fromA"), nullptr);
    EXPECT_NE(world.Find("fromB"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_EQ(world.ActiveScene().Name(), "B");
    EXPECT_EQ(built, 2);
    // An unknown name is refused at the call, not at the end of the frame when the load would take
    // effect.
    EXPECT_THROW(world.LoadScene("Nowhere"), std::runtime_error);
}

TEST_F(LifecycleTest, PauseAndResumeReachLiveComponents) {
    World world(Opts());
    world.CreateObject("a")->AddComponent<Recorder>("a");
    GameObject* b = world.CreateObject("b");
    b->AddComponent<Recorder>("b");
    b->SetActive(false);
    calls.clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(true);  // repeated notices are not passed on
    world.SetApplicationPaused(false);
    // b is inactive, so it hears neither notice.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Pause", "a:Resume"}));
}

namespace {

// Hooks reached through a base class without a type name of its own, and a
// leaf that adds one more.
class Walker : public Component {
public:
    // TypeName is answered by the concrete class, so this one override logs "Strider:Update" or
    // "Dancer:Update".
    void Update() override { if (g_calls) g_calls->push_back(std::string(TypeName()) + ":Update"); }
};
class Strider final : public Walker {
    WK_COMPONENT(Strider)
};
class Dancer final : public Walker {
    WK_COMPONENT(Dancer)
public:
    void LateUpdate() override { if (g_calls) g_calls->push_back("Dancer:LateUpdate"); }
};
class Sleeper final : public Component {
    WK_COMPONENT(Sleeper)
public:
    void FixedUpdate() override { if (g_calls) g_calls->push_back("Sleeper:FixedUpdate"); }
    void OnEnable() override {
        if (g_calls) g_calls->push_back("Sleeper:OnEnable");
        // wake is null when the component is first added, so that OnEnable only logs. Once set, it
        // enables a second component from inside the first one's enabling.
        if (wake) wake->SetEnabled(true);
    }
    Component* wake = nullptr;
};
class Toggle final : public Component {
    WK_COMPONENT(Toggle)
public:
    // Runs every frame, but enabling what is already enabled does nothing: OnEnable is not logged
    // again in the following frame. target has to be set before the first frame.
    void Update() override { target->SetEnabled(true); }
    Component* target = nullptr;
};

}  // namespace

TEST_F(LifecycleTest, FrameHooksReachInheritedOverridesAndKeepTheOrderComponentsWentLive) {
    World world(Opts());
    GameObject* go = world.CreateObject("troupe");
    auto* strider = go->AddComponent<Strider>();
    auto* dancer = go->AddComponent<Dancer>();
    auto* sleeper = go->AddComponent<Sleeper>();
    // Strider overrides nothing itself, so its mask has to come from the Update it inherits from
    // Walker.
    EXPECT_EQ(Strider().FrameHooks(), kUpdateHook);
    EXPECT_EQ(Dancer().FrameHooks(), kUpdateHook | kLateUpdateHook);

    calls.clear();
    world.Frame(0.02f);
    // The passes go hook by hook, not component by component: both Updates run before the
    // LateUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"Sleeper:FixedUpdate", "Strider:Update", "Dancer:Update", "Dancer:LateUpdate"}));

    // Back from a pause, a component takes its turn after those that stayed live.
    strider->SetEnabled(false);
    strider->SetEnabled(true);
    calls.clear();
    world.Frame(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Dancer:Update", "Strider:Update", "Dancer:LateUpdate"}));

    // One that goes live during the Update pass has no Update until the next
    // frame, but its LateUpdate comes that same frame.
    dancer->SetEnabled(false);
    sleeper->wake = dancer;
    sleeper->SetEnabled(false);
    calls.clear();
    // Sets up a chain inside the Update pass: Toggle enables sleeper, whose OnEnable enables
    // dancer. Both go live after the pass has begun, so dancer gets only its LateUpdate in this
    // frame.
    go->AddComponent<Toggle>()->target = sleeper;
    world.Frame(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Strider:Update", "Sleeper:OnEnable", "Dancer:LateUpdate"}));
    calls.clear();
    world.Frame(0.0f);
    // Dancer now has its Update, and it comes after Strider, which stayed live throughout. The
    // zero delta gives no fixed step, so Sleeper logs nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"Strider:Update", "Dancer:Update", "Dancer:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentLookupsAndPaths) {
    World world(Opts());
    GameObject* root = world.CreateObject("Shop");
    GameObject* counter = world.CreateObject("Counter", root);
    GameObject* slot = world.CreateObject("Slot1", counter);
    auto* rec = slot->AddComponent<Recorder>();
    EXPECT_EQ(root->Find("Counter/Slot1"), slot);
    EXPECT_EQ(root->FindDeep("Slot1"), slot);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
    EXPECT_EQ(slot->GetComponentInParent<Recorder>(), rec);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), rec);
    counter->SetActive(false);
    // Slot1 is still active itself but sits under an inactive parent, which is enough for the
    // default search to skip it. Passing true includes it.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
    EXPECT_EQ(slot->Path(), "Shop/Counter/Slot1");
}

namespace {

// Not a Component, so a lookup by this type has to go through the object's real type.
struct IProbe {
    virtual ~IProbe() = default;
    virtual int Probe() const = 0;
};
class Shape : public Component {
    WK_COMPONENT(Shape)
};
class Square final : public Shape {
    WK_COMPONENT(Square)
};
// The interface comes first, so its part does not sit where the component's does.
class Sensor final : public IProbe, public Component {
    WK_COMPONENT(Sensor)
public:
    int Probe() const override { return 7; }
};
class Plain final : public Component {
    WK_COMPONENT(Plain)
};

}  // namespace

TEST_F(LifecycleTest, LookupsByBaseFinalAndInterfaceTypeAnswerAlikeEveryTime) {
    World world(Opts());
    GameObject* g = world.CreateObject("Thing");
    auto* plain = g->AddComponent<Plain>();
    auto* sensor = g->AddComponent<Sensor>();
    auto* square = g->AddComponent<Square>();
    auto* shape = g->AddComponent<Shape>();
    // Asked twice: the second answer comes from what the first one learnt.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(g->GetComponent<Plain>(), plain);
        EXPECT_EQ(g->GetComponent<Square>(), square);
        // A base type matches derived components too, and the first one added wins: square was
        // added before shape.
        EXPECT_EQ(g->GetComponent<Shape>(), square);
        EXPECT_EQ(g->GetComponents<Shape>(), (std::vector<Shape*>{square, shape}));
        EXPECT_EQ(g->GetComponent<Sensor>(), sensor);
        IProbe* probe = g->GetComponent<IProbe>();
        // The interface part has its own address inside Sensor, so the lookup must return the
        // adjusted pointer, not the component's address under another type.
        ASSERT_EQ(probe, static_cast<IProbe*>(sensor));
        EXPECT_EQ(probe->Probe(), 7);
        EXPECT_EQ(g->GetComponents<Component>().size(), 4u);
    }
    world.DestroyImmediate(g);
    GameObject* h = world.CreateObject("Other");
    h->AddComponent<Plain>();
    // What the lookups learnt from the first object must not carry over: this one holds only a
    // Plain, so both answers are null.
    EXPECT_EQ(h->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(h->GetComponent<IProbe>(), nullptr);
}

TEST_F(LifecycleTest, WorldPositionFollowsParents) {
    World world(Opts());
    GameObject* parent = world.CreateObject("p");
    parent->transform().SetLocalPosition({2, 3, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalRotation(90);
    GameObject* child = world.CreateObject("c", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    Vec3 p = child->transform().Position();
    // Scale, then rotation, then offset: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2),
    // and moves by (2, 3) to (2, 5).
    EXPECT_NEAR(p.x, 2.0f, 1e-5);
    EXPECT_NEAR(p.y, 5.0f, 1e-5);
    child->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().Position().x, 0.0f, 1e-5);
    EXPECT_NEAR(child->transform().Position().y, 0.0f, 1e-5);
    // Reparenting keeps the world position by default.
    child->SetParent(nullptr);
    // Under the parent, world (0, 0) was local (-1.5, 1). With no parent, local and world agree,
    // so x has to become 0.
    EXPECT_NEAR(child->transform().LocalPosition().x, 0.0f, 1e-5);
}
