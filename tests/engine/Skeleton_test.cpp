/*
 * Plays clips of a fixture skeleton and checks the bone transforms, slot attachments, events and
 * completions that result; it also checks that malformed skeleton JSON is refused with a message
 * naming file and fault. An AnimationState holds the playing entries and a Skeleton holds the
 * pose, both built on the same loaded data. Update moves time and raises the callbacks, Apply
 * writes the pose into the Skeleton, and UpdateWorldTransform then derives the world matrices, so
 * the calls have to come in that order. The component test leaves this driving to the world's
 * frame clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Skeleton.h"
#include "engine/Sprite.h"

using namespace Engine;

namespace {

std::shared_ptr<const SkeletonData> LoadArm(World& world) { return SkeletonLibrary::Of(world).Get(world, "Skeletons/Arm"); }

World MakeWorld() {
    WorldOptions o;
    o.contentDir = WK_TEST_FIXTURES_DIR "/skeleton";
    o.echoLog = false;
    return World(std::move(o));
}

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

}  // namespace

TEST(Skeleton, BoneWorldTransformsAtGivenTimes) {
    World world = MakeWorld();
    auto data = LoadArm(world);
    Skeleton sk(data);
    AnimationState state(data);
    ASSERT_TRUE(state.SetAnimation(0, "Swing", true));
    // Time is absolute, rotation is in degrees, and a lowerScaleX of -1 means that the row leaves
    // the scale unchecked.
    struct Case { float time; float upperRot; Vec2 lowerPos; float lowerScaleX; };
    // Upper rotates 0..90 linearly; lower's translate is stepped until 0.5; its
    // scale eases on a symmetric Bézier, so at 0.5 it is half-way.
    const Case cases[] = {
        {0.0f, 0.0f, {3, 0}, 2.0f},
        {0.25f, 22.5f, {1 + 2 * std::cos(22.5f * Deg2Rad), 2 * std::sin(22.5f * Deg2Rad)}, -1},
        {0.5f, 45.0f, {1 + 3 * std::cos(45 * Deg2Rad), 3 * std::sin(45 * Deg2Rad)}, 4.0f},
        {1.25f, 22.5f, {1 + 2 * std::cos(22.5f * Deg2Rad), 2 * std::sin(22.5f * Deg2Rad)}, -1},  // looped back
    };
    float at = 0;
    for (const Case& c : cases) {
        // Update takes a time step while the rows hold absolute times, so the difference is
        // passed: the last row advances by 1.25 - 0.5 = 0.75 and crosses the loop end at 1.
        state.Update(c.time - at);
        at = c.time;
        state.Apply(sk);
        sk.UpdateWorldTransform();
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(sk.FindBone("upper")->rotation, c.upperRot, 1e-3f);
        ExpectNear(sk.FindBone("lower")->world.Apply({0, 0}), c.lowerPos);
        if (c.lowerScaleX > 0) { EXPECT_NEAR(sk.FindBone("lower")->scaleX, c.lowerScaleX, 1e-3f); }
    }
    // Skeleton-level flip mirrors the whole pose.
    sk.scaleX = -1;
    // The bones still hold the pose of the last row, 1.25 s, so the expected x is that row's 2.85
    // with its sign turned.
    sk.UpdateWorldTransform();
    EXPECT_NEAR(sk.FindBone("lower")->world.Apply({0, 0}).x, -(1 + 2 * std::cos(22.5f * Deg2Rad)), 1e-4f);
}

TEST(Skeleton, CompletionsAndEventsOverSeveralLoops) {
    World world = MakeWorld();
    auto data = LoadArm(world);
    for (float step : {0.1f, 3.5f}) {  // many small frames or one long one
        SCOPED_TRACE(step);
        AnimationState state(data);
        auto entry = state.SetAnimation(0, "Swing", true);
        int completes = 0, stateCompletes = 0;
        std::vector<std::pair<std::string, double>> events;
        // TrackTime keeps counting across loops instead of wrapping: at the second completion it
        // is at least 2.0, less a little slack for summed float steps.
        entry->onComplete = [&](TrackEntry& e) { ++completes; EXPECT_GE(e.TrackTime(), completes * 1.0 - 1e-6); };
        entry->onEvent = [&](TrackEntry& e, const EventKey& ev) { events.push_back({ev.name, e.TrackTime()}); };
        state.onComplete = [&](TrackEntry&) { ++stateCompletes; };
        // The margin of 1e-4 stops rounding in t from adding a 36th step of 0.1 s; with the 3.5 s
        // step the body runs once and a single Update has to report three loop ends.
        for (float t = 0; t < 3.5f - 1e-4f; t += step) state.Update(step);
        EXPECT_EQ(completes, 3);
        EXPECT_EQ(stateCompletes, 3);
        auto count = [&](const char* n) { return std::count_if(events.begin(), events.end(), [&](auto& e) { return e.first == n; }); };
        EXPECT_EQ(count("start"), 4);  // time 0 of every loop: 0, 1, 2, 3
        EXPECT_EQ(count("step"), 4);   // 0.25, 1.25, 2.25, 3.25
        // The fourth pass stops halfway at 3.5 s, after its step at 3.25 but before its stomp,
        // hence three and not four.
        EXPECT_EQ(count("stomp"), 3);
    }
}

TEST(Skeleton, EventsFireAtTheirTimes) {
    World world = MakeWorld();
    auto data = LoadArm(world);
    AnimationState state(data);
    auto entry = state.SetAnimation(0, "Swing", false);
    std::vector<std::pair<std::string, double>> events;
    int completes = 0;
    entry->onEvent = [&](TrackEntry& e, const EventKey& ev) {
        events.push_back({ev.name, e.TrackTime()});
        if (ev.name == "step") { EXPECT_EQ(ev.intValue, 7); }
    };
    entry->onComplete = [&](TrackEntry&) { ++completes; };
    const float dt = 0.02f;
    for (int i = 0; i < 100; ++i) state.Update(dt);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, "start");
    EXPECT_NEAR(events[0].second, dt, 1e-5);  // the first frame
    EXPECT_EQ(events[1].first, "step");
    EXPECT_NEAR(events[1].second, 0.26, 1e-5);  // first frame at or past 0.25
    EXPECT_EQ(events[2].first, "stomp");
    EXPECT_NEAR(events[2].second, 0.76, 1e-5);
    EXPECT_EQ(completes, 1);  // not looping: once, and it holds the last pose
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 1.0f);
}

TEST(Skeleton, ReplacingTheAnimationInACallbackDropsTheOldEntrysCalls) {
    World world = MakeWorld();
    auto data = LoadArm(world);
    AnimationState state(data);
    auto swing = state.SetAnimation(0, "Swing", true);
    int swingCompletes = 0, ends = 0;
    // The callback replaces the very entry that is calling it, while Update is still working
    // through the 2.5 s; the loop end at 2.0 must then go unreported.
    swing->onComplete = [&](TrackEntry&) { ++swingCompletes; state.SetAnimation(0, "Wave", true); };
    swing->onEnd = [&](TrackEntry&) { ++ends; };
    state.Update(2.5f);  // would complete twice, but the first completion replaces it
    EXPECT_EQ(swingCompletes, 1);
    EXPECT_EQ(ends, 1);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->Name(), "Wave");
    EXPECT_FLOAT_EQ(data->FindAnimation("Wave")->duration, 0.5f);  // defaults to the last key
    // An unknown name yields null and a log line and leaves the track alone, so Wave goes on
    // playing.
    EXPECT_EQ(state.SetAnimation(0, "Nope", true), nullptr);
    EXPECT_TRUE(world.GetLog().Contains("Animation 'Nope' not found in " WK_TEST_FIXTURES_DIR "/skeleton/Skeletons/Arm.json"));
    EXPECT_EQ(state.GetCurrent(0)->Name(), "Wave");
    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST(Skeleton, SkinsSlotsAndSetupPose) {
    World world = MakeWorld();
    auto data = LoadArm(world);
    Skeleton sk(data);
    AnimationState state(data);
    // The x offset serves as a fingerprint for the skin an attachment comes from: 0.5 in default,
    // 0.25 in Gold.
    EXPECT_NEAR(sk.CurrentAttachment(0)->x, 0.5f, 1e-6f);
    EXPECT_EQ(sk.CurrentAttachment(1), nullptr);
    EXPECT_FALSE(sk.SetSkin("Silver"));
    ASSERT_TRUE(sk.SetSkin("Gold"));
    EXPECT_NEAR(sk.CurrentAttachment(0)->x, 0.25f, 1e-6f);  // the skin wins over default
    state.SetAnimation(0, "Swing", false);
    state.Update(0.7f);
    state.Apply(sk);
    EXPECT_EQ(sk.Slots()[0].attachment, "fist");  // found in default through the skin
    ASSERT_NE(sk.CurrentAttachment(0), nullptr);
    state.Update(0.25f);
    state.Apply(sk);
    EXPECT_EQ(sk.CurrentAttachment(0), nullptr);  // keyed to nothing at 0.9
    sk.SetToSetupPose();
    EXPECT_EQ(sk.Slots()[0].attachment, "open");
    EXPECT_FLOAT_EQ(sk.FindBone("upper")->rotation, 0);
}

TEST(Skeleton, ComponentPlaysOnTheFrameClockWithTimeScale) {
    World world = MakeWorld();
    GameObject* go = world.CreateObject("Arm");
    go->transform().SetLocalPosition({10, 0, 0});
    auto* anim = go->AddComponent<SkeletonAnimation>();
    anim->skeleton = "Skeletons/Arm";
    anim->Initialize();
    auto entry = anim->SetAnimation("Swing", true);
    anim->timeScale = 2;
    world.RunFrames(28, 1.0f / 70);  // 0.4 s at double speed
    EXPECT_NEAR(entry->TrackTime(), 0.8, 1e-4);
    EXPECT_EQ(anim->GetSkeleton()->Slots()[0].attachment, "fist");
    anim->rotationY = 180;  // turned about the vertical axis: mirrored
    std::vector<Vec2> at;
    anim->ForEachAttachment([&](const Sprite& s, const Affine& m, Color) {
        EXPECT_EQ(s.path, "Sprites/Square");
        at.push_back(m.Apply({0, 0}));
    });
    ASSERT_EQ(at.size(), 1u);
    // The object stands at x = 10 and the unturned arm reaches towards larger x, so a mirrored
    // attachment lies below 10. No frame runs after rotationY is set; ForEachAttachment has to
    // take it into account itself.
    EXPECT_LT(at[0].x, 10);
}

TEST(SkeletonData, BrokenFilesNameTheFileAndTheFault) {
    struct Case { const char* json; const char* fault; };
    // Bones have to be listed parent first: the third row does define 'b', but after 'a', and is
    // refused. 1e300 is valid JSON and fits a double, yet lies beyond the float limit of about
    // 3.4e38.
    const Case cases[] = {
        {"{ nope", "not valid JSON"},
        {R"({"bones": []})", "at least one bone"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "parent 'b' is not defined before bone 'a'"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "bones[0]: 'x' must be a number"},
        {R"({"bones": [{"name": "a", "x": 1e300}]})", "bones[0]: 'x' must be a finite number within a float's range"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "bone 'z' does not exist"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})", "attachment 'x' is in no skin"},
        {R"({"bones": [{"name": "a"}], "animations": {"A": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})", "time order"},
        {R"({"bones": [{"name": "a"}], "animations": {"A": {"bones": {"a": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}}})", "curve must be"},
        {R"({"bones": [{"name": "a"}], "animations": {"A": {"bones": {"a": {"spin": []}}}}})", "unknown timeline 'spin'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})", "#rrggbb"},
    };
    for (const Case& c : cases) {
        try {
            SkeletonData::Parse(c.json, "Skeletons/Bad.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Skeletons/Bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
}
