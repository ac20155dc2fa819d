/*
 * Checks how SVG text becomes a Sprite: size, pivot, border and corner radius are read from the
 * root element, and a faulty file raises a ContentError naming path and fault. Parse works on a
 * string alone, whereas Get and TryGet load files through the library tied to a world.
 */
#include <gtest/gtest.h>

#include "engine/Sprite.h"

using Engine::ContentError;
using Engine::SpriteLibrary;

TEST(SpriteParse, ReadsSizePivotAndBorderFromTheRoot) {
    // Taking the first svg tag in the text would give a 1 by 1 sprite, so the commented one has to
    // be skipped. A px suffix and a bare number both mean pixels.
    auto s = SpriteLibrary::Parse(
        R"(<?xml version="1.0"?><!-- <svg width="1" height="1"> in a comment is not the root -->
<svg xmlns="http://www.w3.org/2000/svg" width="128px" height="64" data-pivot="0.5 0" data-border="10 12 14 16" data-radius="9.5">
<rect width="128" height="64"/></svg>)",
        "a.svg");
    EXPECT_EQ(s.pixelSize, (Engine::Vec2{128, 64}));
    // World size is pixels divided by 100.
    EXPECT_EQ(s.Size(), (Engine::Vec2{1.28f, 0.64f}));
    EXPECT_EQ(s.pivot, (Engine::Vec2{0.5f, 0.0f}));
    EXPECT_EQ(s.borderLeft, 10);
    EXPECT_EQ(s.borderTop, 16);
    EXPECT_TRUE(s.HasBorder());
    EXPECT_EQ(s.cornerRadius, 9.5f);

    auto vb = SpriteLibrary::Parse(R"(<svg viewBox="0 0 50 40"></svg>)", "b.svg");
    EXPECT_EQ(vb.pixelSize, (Engine::Vec2{50, 40}));
    EXPECT_EQ(vb.pivot, (Engine::Vec2{0.5f, 0.5f}));
    EXPECT_FALSE(vb.HasBorder());
    // A negative radius stands for an absent data-radius; a file may not state one itself.
    EXPECT_LT(vb.cornerRadius, 0);
}

TEST(SpriteParse, BrokenFilesNameTheFileAndTheFault) {
    struct Case { const char* svg; const char* fault; };
    // The border row fails because its two sixes add up to 12 on a sprite 10 wide.
    const Case cases[] = {
        {"<html></html>", "no <svg> root"},
        {R"(<svg width="10" height="10"><rect/>)", "cut short"},
        {R"(<svg width="10cm" height="10"></svg>)", "width"},
        {R"(<svg width="10" height="-3"></svg>)", "height"},
        {R"(<svg></svg>)", "neither width/height nor viewBox"},
        {R"(<svg width="10" height="10" data-pivot="0.5"></svg>)", "data-pivot"},
        {R"(<svg width="10" height="10" data-border="6 0 6 0"></svg>)", "larger than the sprite"},
        {R"(<svg width="10" height="10" data-radius="-2"></svg>)", "data-radius"},
    };
    for (const Case& c : cases) {
        try {
            SpriteLibrary::Parse(c.svg, "Sprites/x.svg");
            ADD_FAILURE() << "accepted: " << c.svg;
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Sprites/x.svg"), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
}

TEST(SpriteLibrary, LoadsOnceAndReportsMissingFiles) {
    Engine::WorldOptions o;
    o.contentDir = WK_TEST_FIXTURES_DIR "/render";
    o.echoLog = false;
    Engine::World world(std::move(o));
    auto& lib = SpriteLibrary::Of(world);
    const Engine::Sprite* a = lib.Get(world, "Sprites/Square");
    // The same pointer coming back shows that the sprite was cached, not parsed again.
    EXPECT_EQ(a, lib.Get(world, "Sprites/Square"));
    EXPECT_EQ(a->path, "Sprites/Square");
    EXPECT_EQ(lib.TryGet(world, "Sprites/Nope"), nullptr);
    EXPECT_THROW(lib.Get(world, "Sprites/Nope"), ContentError);
}
