// The art sheet: everything shipped is on it, nothing spills off it, and every
// animation really moves between the moments shown.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "host/ArtGallery.h"

// Compares what the gallery places in its scene with the sprite and skeleton files listed by the
// resources, so a newly shipped file that the plan leaves out fails here by path.
TEST(ArtGallery, ShowsEverySpriteAndEveryAnimationInsideTheSheet) {
    Engine::WorldOptions o;
    o.echoLog = false;
    Engine::World world(std::move(o));
    Host::ArtGallery gallery = Host::ArtGallery::Plan(world);
    gallery.Register(world);
    // The scene is loaded by name, so Register has to run first.
    world.LoadSceneNow(Host::ArtGallery::kSceneName);

    std::set<std::string> sprites;
    for (auto* sr : world.FindObjectsOfType<Engine::SpriteRenderer>()) sprites.insert(sr->sprite);
    for (const std::string& path : world.GetResources().List("Sprites", ".svg")) EXPECT_TRUE(sprites.count(path)) << path;

    std::map<std::string, std::set<std::string>> shown;  // skeleton -> animations on the sheet
    for (auto* sa : world.FindObjectsOfType<Engine::SkeletonAnimation>())
        if (auto* entry = sa->GetAnimationState()->GetCurrent(0)) shown[sa->skeleton].insert(entry->Name());
    // Indexing shown with a skeleton that isn't on the sheet creates an empty set, so each of its
    // animations is reported as a failure.
    for (const std::string& path : world.GetResources().List("Skeletons", ".json")) {
        auto data = Engine::SkeletonLibrary::Of(world).Get(world, path);
        for (const auto& anim : data->animations) EXPECT_TRUE(shown[path].count(anim.name)) << path << " " << anim.name;
    }

    // Every picture lies on the sheet the camera frames.
    const Engine::Vec2 size = gallery.Size();
    // The sheet's top left corner is the origin and y falls going down, so valid points run from
    // (0, 0) to (size.x, -size.y), with a little slack for rounding.
    auto inside = [&](Engine::Vec2 p) { return p.x >= -1e-3f && p.x <= size.x + 1e-3f && p.y <= 1e-3f && p.y >= -size.y - 1e-3f; };
    for (auto* sa : world.FindObjectsOfType<Engine::SkeletonAnimation>())
        sa->ForEachAttachment([&](const Engine::Sprite& s, const Engine::Affine& m, Engine::Color) {
            Engine::Vec2 sz = s.Size();
            // Attachment coordinates start at the pivot. For a 2 by 4 sprite with pivot (0, 0) the
            // centre is (1, 2), which the matrix then carries onto the sheet. Only this centre is
            // tested, not the corners.
            Engine::Vec2 centre = m.Apply({(0.5f - s.pivot.x) * sz.x, (0.5f - s.pivot.y) * sz.y});
            EXPECT_TRUE(inside(centre)) << sa->skeleton << " " << s.path;
        });
    EXPECT_EQ(gallery.HeightFor(2400), static_cast<int>(std::lround(2400 * size.y / size.x)));
}

// A walk that walks: at the moments the sheet shows, some bone of every
// animation is somewhere else.
TEST(ArtGallery, EveryAnimationMovesBetweenItsPoses) {
    Engine::WorldOptions o;
    o.echoLog = false;
    Engine::World world(std::move(o));
    Host::ArtGallery::Plan(world).Build(world);
    std::map<std::string, std::vector<std::vector<float>>> poses;  // skeleton/animation -> bone positions per pose
    for (auto* sa : world.FindObjectsOfType<Engine::SkeletonAnimation>()) {
        auto* entry = sa->GetAnimationState()->GetCurrent(0);
        if (!entry) continue;
        std::vector<float> pose;
        for (const Engine::Bone& b : sa->GetSkeleton()->Bones()) {
            // The whole transform is kept, so a bone that turns or scales in place counts as
            // moving too.
            pose.insert(pose.end(), {b.world.a, b.world.b, b.world.c, b.world.d, b.world.tx, b.world.ty});
        }
        // Slot alpha joins the pose so that an animation which only fades still counts as a
        // change.
        for (const Engine::Slot& s : sa->GetSkeleton()->Slots()) pose.push_back(s.color.a);
        // The skin is part of the key, so poses are compared only within one skin.
        poses[sa->skeleton + "/" + entry->Name() + "/" + sa->skin].push_back(std::move(pose));
    }
    for (const auto& [name, list] : poses) {
        if (list.size() < 2) continue;  // a skin's single sample
        bool moves = false;
        // Each later pose is held against the first, and one value differing by more than 1e-3 is
        // enough. A loop whose last pose matches its first still passes if one in between differs.
        // Poses under one key must have equal length, since k indexes both.
        for (size_t i = 1; i < list.size() && !moves; ++i)
            for (size_t k = 0; k < list[i].size() && !moves; ++k) moves = std::abs(list[i][k] - list[0][k]) > 1e-3f;
        EXPECT_TRUE(moves) << name << " looks the same at every moment shown";
    }
}
