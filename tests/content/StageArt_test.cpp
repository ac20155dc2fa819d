// The shop rooms' art: the catalogue the stage templates are laid out from
// must match the pictures (a wrong size or pivot puts furniture in the wrong
// place), every picture must be listed, and every sprite a stage names must exist.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace {

// The size is compared with Sprite::Size(), not with pixelSize, and px and py with the sprite's
// pivot.
struct Listed {
    float w = 0, h = 0, px = 0, py = 0;
};

// Lines that do not fit the row pattern are passed over, which lets headings and prose stand in
// the document. A mistyped row is passed over too, and then shows up as a picture that is not
// listed.
std::map<std::string, Listed> ReadCatalogue() {
    std::ifstream in(std::string(WK_TEST_FIXTURES_DIR) + "/../../docs/stage-art.md");
    std::map<std::string, Listed> out;
    if (!in) {
        ADD_FAILURE() << "docs/stage-art.md is missing";
        return out;
    }
    // | `Sprites/Stages/Common/CounterS` | 2.4 × 1.2 | 0.5 0 | use |
    const std::regex row(R"(^\| `(Sprites/Stages/[^`]+)` \| ([0-9.]+) × ([0-9.]+) \| ([0-9.]+) ([0-9.]+) \|)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (!std::regex_search(line, m, row)) continue;
        // Looked up before the assignment, which would create the entry. After a duplicate is
        // reported, the later row replaces the earlier one.
        EXPECT_FALSE(out.count(m[1])) << m[1] << " is listed twice";
        // The sample row above gives w 2.4, h 1.2, px 0.5 and py 0; its last column is not read.
        out[m[1]] = {std::stof(m[2]), std::stof(m[3]), std::stof(m[4]), std::stof(m[5])};
    }
    return out;
}

// Walks objects and arrays to any depth and gathers the strings stored under the key "sprite". A
// "sprite" that is not a string is searched like any other value, and plain values end the walk.
void CollectSprites(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            if (k == "sprite" && v.is_string()) out.insert(v.get<std::string>());
            else CollectSprites(v, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) CollectSprites(v, out);
    }
}

Engine::World MakeWorld() {
    Engine::WorldOptions o;
    o.echoLog = false;
    return Engine::World(std::move(o));
}

}  // namespace

TEST(StageArt, CatalogueMatchesEveryRoomPicture) {
    Engine::World world = MakeWorld();
    Engine::Resources res(Engine::Resources::DefaultRoot());
    const auto listed = ReadCatalogue();
    // With no rows the comparison loop would have nothing to check, so an unreadable catalogue
    // stops the test here.
    ASSERT_FALSE(listed.empty()) << "no sprite rows in docs/stage-art.md";
    // Asks for 7 × 8 = 56 names outright. A picture absent from both the document and the content
    // would pass the two comparisons below, which only set one against the other.
    for (int stage = 1; stage <= 7; ++stage) {
        for (const char* piece : {"Backdrop", "Floor", "BackWall", "FrontWall", "Door", "Counter", "Workbench", "Sign"})
            EXPECT_TRUE(listed.count("Sprites/Stages/Stage" + std::to_string(stage) + "/" + piece))
                << "stage " << stage << " lacks its " << piece;
    }
    for (const auto& [name, want] : listed) {
        SCOPED_TRACE(name);
        const Engine::Sprite* s = Engine::SpriteLibrary::Of(world).TryGet(world, name);
        ASSERT_NE(s, nullptr) << "listed but not in the content";
        // The tolerance leaves room for figures rounded to two decimals, which are off by at most
        // 0.005.
        EXPECT_NEAR(s->Size().x, want.w, 0.006f);
        EXPECT_NEAR(s->Size().y, want.h, 0.006f);
        EXPECT_NEAR(s->pivot.x, want.px, 0.006f);
        EXPECT_NEAR(s->pivot.y, want.py, 0.006f);
        EXPECT_GT(s->pixelSize.x, 0.0f);
        EXPECT_GT(s->pixelSize.y, 0.0f);
    }
    // The other direction: pictures in the content that the document leaves out.
    for (const std::string& file : res.List("Sprites/Stages", ".svg"))
        EXPECT_TRUE(listed.count(file)) << file << " is not in docs/stage-art.md";
}

// A stage template naming a picture that does not exist would show a hole in the shop.
TEST(StageArt, EverySpriteTheStagesNameExists) {
    Engine::World world = MakeWorld();
    Engine::Resources res(Engine::Resources::DefaultRoot());
    const auto stages = res.List("Stages", ".json");
    for (const std::string& stage : stages) {
        if (stage.rfind("Stages/Stage", 0) != 0) continue;  // path maps live beside them
        auto text = res.LoadText(stage, {".json"});
        ASSERT_TRUE(text) << stage;
        // A set, so a sprite used many times in a stage is looked up and reported once for that
        // stage.
        std::set<std::string> sprites;
        CollectSprites(nlohmann::json::parse(*text), sprites);
        for (const std::string& s : sprites)
            EXPECT_NE(Engine::SpriteLibrary::Of(world).TryGet(world, s), nullptr) << stage << " names a missing sprite " << s;
    }
}
