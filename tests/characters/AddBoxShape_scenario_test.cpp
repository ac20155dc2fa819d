#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Physics2D.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "support/ShippedGame.h"

// What looks like the box takes the tap: every drawn part of the shipped box,
// landing and bouncing, lies inside the area a tap opens it from.
TEST(AddBoxShape, TheWholeDrawnBoxTakesTheTapAsItLandsAndBounces) {
    TestSupport::Folder f{TestSupport::FreshTempDir("addbox")};
    TestSupport::ShippedGame game(f.dir);
    Engine::GameObject* box = Engine::Template::Instantiate(game.W(), "Pools/AddBox");
    ASSERT_NE(box, nullptr);
    box->transform().SetPosition({2, 1, 0});
    auto* collider = box->GetComponent<Engine::BoxCollider2D>();
    auto* skeleton = box->GetComponentInChildren<Engine::SkeletonAnimation>();
    ASSERT_TRUE(collider && skeleton);
    int parts = 0;
    for (const char* animation : {"Down", "Jump"}) {
        skeleton->SetAnimation(animation, std::string(animation) == "Jump");
        for (int frame = 0; frame < 70; frame += 3) {
            game.W().RunFrames(3);
            // Down starts in the air, falling in: judged once it has landed.
            if (std::string(animation) == "Down" && frame < 25) continue;
            skeleton->ForEachAttachment([&](const Engine::Sprite& s, const Engine::Affine& m, Engine::Color c) {
                if (c.a <= 0.05f) return;
                const Engine::Vec2 size = s.Size();
                const float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
                // The sprite's corners, pulled in by its transparent margin.
                for (Engine::Vec2 corner : {Engine::Vec2{x0, y0}, Engine::Vec2{x0 + size.x, y0}, Engine::Vec2{x0, y0 + size.y},
                                            Engine::Vec2{x0 + size.x, y0 + size.y}}) {
                    const Engine::Vec2 inner{corner.x * 0.9f, corner.y * 0.9f};
                    EXPECT_TRUE(collider->OverlapPoint(m.Apply(inner))) << animation << " frame " << frame << ": a corner of " << s.path;
                    ++parts;
                }
            });
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(parts, 50);
}
