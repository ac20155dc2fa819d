/*
 * Turns JSON templates into object trees and checks that references between nodes are bound before
 * Awake, that instances stay separate, and that errors name the file, object and field. Two
 * components registered here supply the fields: their VisitFields methods list what a template may
 * set, and instantiation fills fields by those names. Failures arrive as TemplateError, and a
 * failed template must leave no objects in the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "support/RunCommand.h"

using namespace Engine;

namespace {

class TestPoint : public Component {
    WK_COMPONENT(TestPoint)
public:
    std::string label;
    TestPoint* next = nullptr;
    // Records whether next was already bound when Awake ran; checking next afterwards could not
    // tell the order.
    bool awokeWithNext = false;
    void VisitFields(FieldVisitor& v) override {
        // The names passed here are the JSON keys; a key that no visit names is reported as an
        // unknown field, as 'sped' is below.
        v.Field("label", label);
        v.Ref("next", next);
    }
    void Awake() override { awokeWithNext = next != nullptr; }
};
// Registration is what lets the "type" string in a template find this class; an unregistered name
// gives the unknown component type error.
WK_REGISTER_COMPONENT(TestPoint)

struct TestSlot {
    TestPoint* point = nullptr;
    int32_t capacity = 1;
    // The list field in TestBrain visits each element through this method, so errors inside one
    // carry an index, as in 'slots[0].capacity'.
    void VisitFields(FieldVisitor& v) {
        v.Ref("point", point);
        v.Field("capacity", capacity);
    }
};

class TestBrain : public Component {
    WK_COMPONENT(TestBrain)
public:
    GameObject* entry = nullptr;
    std::vector<TestPoint*> route;
    float speed = 1;
    std::vector<TestSlot> slots;
    void VisitFields(FieldVisitor& v) override {
        v.Ref("entry", entry);
        v.RefList("route", route);
        v.Field("speed", speed);
        v.Field("slots", slots);
    }
};
WK_REGISTER_COMPONENT(TestBrain)

WorldOptions Opts() {
    WorldOptions o;
    o.echoLog = false;
    o.contentDir = WK_TEST_FIXTURES_DIR "/content";
    return o;
}

// Only TemplateError is caught, so the text itself must be valid JSON: a parse error from the JSON
// library would escape. The fallback string matches none of the expected messages and so shows up
// as a failure.
std::string ErrorOf(World& w, const char* text) {
    try {
        Template::InstantiateJson(w, nlohmann::json::parse(text), "Broken.json");
    } catch (const TemplateError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(TemplateTest, InstantiatesWithReferencesBoundBeforeAwake) {
    World w(Opts());
    GameObject* shop = Template::Instantiate(w, "Templates/Shop");
    ASSERT_NE(shop, nullptr);
    auto* brain = shop->Find("Brain")->GetComponent<TestBrain>();
    auto* door = shop->Find("Points/Door")->GetComponent<TestPoint>();
    auto* counter = shop->Find("Points/Counter")->GetComponent<TestPoint>();
    EXPECT_EQ(brain->entry, &door->gameObject());
    EXPECT_EQ(brain->route, (std::vector<TestPoint*>{door, counter}));
    EXPECT_FLOAT_EQ(brain->speed, 1.5f);
    ASSERT_EQ(brain->slots.size(), 1u);
    EXPECT_EQ(brain->slots[0].point, counter);
    EXPECT_EQ(brain->slots[0].capacity, 2);
    EXPECT_EQ(counter->next, door);
    EXPECT_TRUE(counter->awokeWithNext);
    EXPECT_FLOAT_EQ(counter->transform().Position().x, 3.0f);

    // A nested template keeps its own references and takes the outer name and position.
    GameObject* guide = shop->Find("Guide");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->GetComponent<TestPoint>()->next, guide->GetComponent<TestPoint>());
    EXPECT_FLOAT_EQ(guide->transform().Position().x, 5.0f);

    // Every instance is its own tree.
    GameObject* second = Template::Instantiate(w, "Templates/Shop");
    // If references were resolved in the whole scene, the second shop could end up pointing at the
    // first one's door.
    EXPECT_NE(second->Find("Brain")->GetComponent<TestBrain>()->entry, brain->entry);
}

TEST(TemplateTest, BrokenTemplatesNameFileObjectAndField) {
    World w(Opts());
    struct Case { const char* json; const char* expect; };
    // The large integers lie outside int32: 4294967296 is 2^32 and would wrap to 0, and
    // -2147483649 would wrap to 2147483647. Reference 'P' does find an object, but one without the
    // component type the field needs.
    const Case cases[] = {
        {R"({"name":"A","children":[{"name":"B","components":[{"type":"NoSuchThing"}]}]})", "Broken.json: object 'A/B': components[0]: unknown component type 'NoSuchThing'"},
        {R"({"name":"A","components":[{"type":"TestPoint","next":"Nowhere"}]})", "Broken.json: object 'A': component TestPoint: field 'next': reference 'Nowhere' not found"},
        {R"({"name":"A","children":[{"name":"P"}],"components":[{"type":"TestPoint","next":"P"}]})", "Broken.json: object 'A': component TestPoint: field 'next': reference 'P': object 'A/P' has no TestPoint"},
        {R"({"name":"A","components":[{"type":"TestBrain","speed":"fast"}]})", "Broken.json: object 'A': component TestBrain: field 'speed': expected a number"},
        {R"({"name":"A","components":[{"type":"TestBrain","sped":2}]})", "Broken.json: object 'A': component TestBrain: field 'sped': unknown field"},
        {R"({"name":"A","components":[{"type":"TestBrain","slots":[{"capacity":1.5}]}]})", "Broken.json: object 'A': component TestBrain: field 'slots[0].capacity': expected a whole number"},
        {R"({"name":"A","positon":[1,2]})", "Broken.json: object 'A': unknown field 'positon'"},
        {R"({"name":"A","template":"Templates/Missing"})", "Templates/Missing: template not found"},
        {R"({"name":"A","components":[{"type":"TestBrain","slots":[{"capacity":4294967296}]}]})", "field 'slots[0].capacity': 4294967296 is out of range"},
        {R"({"name":"A","components":[{"type":"TestBrain","slots":[{"capacity":-2147483649}]}]})", "field 'slots[0].capacity': -2147483649 is out of range"},
        {R"({"name":"A","components":[{"type":"TestBrain","speed":1e300}]})", "field 'speed': expected a number within a float's range"},
        {R"({"name":"A","position":[1e300,0]})", "field 'position'"},
        {R"({"name":"A","layer":4294967296})", "field 'layer'"},
    };
    for (const Case& c : cases) {
        std::string err = ErrorOf(w, c.json);
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err << "\nexpected: " << c.expect;
    }
    // All rows share one world, so an object left by any of them would still be counted here.
    EXPECT_EQ(w.ActiveScene().RootCount(), 0u) << "nothing of a broken template stays behind";
}

TEST(TemplateTest, UnreadableTemplateFilesNameFileAndPlace) {
    const auto dir = TestSupport::FreshTempDir("template_text");
    struct Case { const char* text; const char* expect; };
    // The first text is 12 characters long, so the parser runs out of input at column 13. 1e400
    // overflows even a double and fails while the text is read, unlike 1e300 above, which is
    // refused only at the field.
    const Case cases[] = {
        {R"({"name":"A",)", "Templates/Broken: not valid JSON: parse error at line 1, column 13"},
        {R"({"name":"A","components":[{"type":"TestBrain","speed":1e400}]})", "Templates/Broken: not valid JSON: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(dir / "Templates");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Instantiate reads it.
        std::ofstream(dir / "Templates/Broken.json") << c.text;
        WorldOptions o = Opts();
        o.contentDir = dir.string();
        World w(std::move(o));
        try {
            Template::Instantiate(w, "Templates/Broken");
            ADD_FAILURE() << "instantiated " << c.text;
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(TemplateTest, InactiveNodesStayAsleepUntilActivated) {
    World w(Opts());
    GameObject* root = Template::InstantiateJson(
        w, nlohmann::json::parse(R"({"name":"R","children":[{"name":"Off","active":false,"components":[{"type":"TestPoint"}]}]})"), "x");
    GameObject* off = root->Find("Off");
    EXPECT_FALSE(off->ActiveSelf());
    // The component exists and can be looked up while its object is inactive; only its active
    // state is held back.
    EXPECT_FALSE(off->GetComponent<TestPoint>()->IsActiveAndEnabled());
    off->SetActive(true);
    EXPECT_TRUE(off->GetComponent<TestPoint>()->IsActiveAndEnabled());
}
