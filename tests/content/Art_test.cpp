// The shipped art: every name the game plays or sets must be in the content,
// and every picture a skeleton points at must exist and load. A missing asset
// fails here instead of in front of the player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/Enums.h"
#include "engine/Resources.h"
#include "engine/SkeletonData.h"
#include "engine/Sprite.h"
#include "engine/World.h"

using Quill::Whiskerdom::Utils::Constants;
using Quill::Whiskerdom::Utils::ProductType;

namespace {

// Each test builds its own copy, so nothing loaded in one test reaches another. Skeleton() reads a
// file as raw JSON while Sprite() goes through the game's own sprite library, which lets a test
// examine both the file as authored and what the runtime makes of it.
struct Shipped {
    Engine::World world{[] {
        Engine::WorldOptions o;
        o.echoLog = false;
        return o;
    }()};
    Engine::Resources resources{Engine::Resources::DefaultRoot()};

    // A missing file is recorded as a failure and a null JSON value is returned, so a caller that
    // needs an object has to check for one before reading on. Text that is not valid JSON makes
    // parse throw, which ends the test as failed.
    nlohmann::json Skeleton(const std::string& name) {
        auto text = resources.LoadText("Skeletons/" + name, {".json"});
        if (!text) {
            ADD_FAILURE() << "no skeleton Skeletons/" << name;
            return {};
        }
        return nlohmann::json::parse(*text);
    }
    // The path is given without an extension, and a null result is what the tests below treat as a
    // missing picture.
    const Engine::Sprite* Sprite(const std::string& path) {
        return Engine::SpriteLibrary::Of(world).TryGet(world, path);
    }
};

// One row of demands on a skeleton file: the animations and skins are looked up as keys of its
// "animations" and "skins" objects. An empty skins list demands no particular skin.
struct Required {
    std::string skeleton;
    std::vector<std::string> animations;
    std::vector<std::string> skins;
};

// The Cat row takes its animation names from Constants, so changing a constant changes what is
// demanded here. The other rows are literals and have to be kept in step by hand.
std::vector<Required> RequiredSkeletons() {
    // A string_view does not convert to std::string implicitly, so the constants need this
    // explicit step to go into a list of strings.
    auto s = [](std::string_view v) { return std::string(v); };
    return {
        {"Cat",
         {s(Constants::ANIMNAME_IDLE_FRONT), s(Constants::ANIMNAME_WALK_FRONT_SIDE), s(Constants::ANIMNAME_WALK_FRONT_UPDOWN),
          s(Constants::ANIMNAME_WALK_BACK_SIDE), s(Constants::ANIMNAME_CARRYFOOD_SIDE), s(Constants::ANIMNAME_CARRYFOOD_FRONT),
          s(Constants::ANIMNAME_CARRYFOOD_BACK), s(Constants::ANIMNAME_COOK_SIDE), s(Constants::ANIMNAME_COOK_FRONT),
          s(Constants::ANIMNAME_COOK_BACK), s(Constants::ANIMNAME_SLEEP)},
         {"Main_cat", "Maker_cat", "Partime_cat", "Seller_cat", "Customer_1", "Customer_2", "Customer_3"}},
        {"CargoCustomer", {"Front_Idle", "Side_Idle", "Front_Move", "Side_Move"}, {"Customer_1", "Customer_2", "Customer_3"}},
        {"ToolBlackSmith_Energy", {"Fire"}, {}},
        {"ToolHPPotion_Energy", {"Fire"}, {}},
        {"ToolHPPotion_Spoon", {"Anim"}, {}},
        {"ToolMPPotion_Energy", {"Fire"}, {}},
        {"ToolHyperPotion_Spoon", {"Anim"}, {}},
        {"ToolHammer", {"anim"}, {}},
        {"ToolScissors", {"Cut"}, {}},
        {"ToolPen", {"Anim"}, {}},
        {"ToolScrollChest", {"Down", "Jump"}, {}},
        {"ToolBookStash", {"Use", "Idle"}, {}},
        {"AddBox", {"Down", "Jump"}, {}},
        {"Chest", {"open", "idle"}, {"wood", "silver", "gold"}},
    };
}

// Every product, by the name its icon is filed under.
const std::vector<std::pair<ProductType, std::string>>& ProductNames() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // rest of the run. The string is the file name under Sprites/Products, and its spelling need
    // not follow any rule derived from the enum.
    static const std::vector<std::pair<ProductType, std::string>> names = {
        {ProductType::HPPotion, "HPPotion"}, {ProductType::MPPotion, "MPPotion"}, {ProductType::Scroll, "Scroll"},
        {ProductType::CurePotion, "CurePotion"}, {ProductType::Glove, "Glove"}, {ProductType::IronSword, "IronSword"},
        {ProductType::Shield, "Shield"}, {ProductType::Armor, "Armor"}, {ProductType::MedHPPotion, "MedHPPotion"},
        {ProductType::Paper, "Paper"}, {ProductType::HighHpPotion, "HighHpPotion"}, {ProductType::HighMpPotion, "HighMpPotion"},
        {ProductType::Blade, "Blade"}, {ProductType::Book, "Book"}, {ProductType::Rune, "Rune"},
        {ProductType::StaminaPotion, "StaminaPotion"}, {ProductType::Axe, "Axe"}, {ProductType::Cape, "Cape"},
        {ProductType::Helmet, "Helmet"}, {ProductType::HolyWater, "HolyWater"}, {ProductType::Ring, "Ring"},
        {ProductType::LuHpPotion, "LuHpPotion"}, {ProductType::LuMpPotion, "LuMpPotion"}, {ProductType::ExpBlade, "ExpBlade"},
        {ProductType::ExpShield, "ExpShield"}, {ProductType::RareScroll, "RareScroll"}, {ProductType::ExpBook, "ExpBook"},
        {ProductType::RareRune, "RareRune"}, {ProductType::WitchHat, "WitchHat"}, {ProductType::Wand, "Wand"},
        {ProductType::Necklace, "Necklace"},
    };
    return names;
}

}  // namespace

TEST(ShippedArt, EveryProductHasAnIconOfItsOwn) {
    Shipped art;
    const auto& names = ProductNames();
    // Has to stop the test on a mismatch: with an empty table, the reads of the smallest and
    // largest value below would dereference the end of an empty set.
    ASSERT_EQ(names.size(), 31u);
    std::set<int> values;
    for (const auto& [type, name] : names) values.insert(static_cast<int>(type));
    EXPECT_EQ(values.size(), names.size()) << "a product is listed twice";
    // Together with the count this rules out gaps: 31 different integers whose smallest is 1 and
    // largest is 31 can only be 1 to 31. A new product therefore means changing the count, the
    // upper bound and the table together.
    EXPECT_EQ(*values.begin(), 1);
    EXPECT_EQ(*values.rbegin(), 31);

    // Holds the whole SVG text of each icon seen so far. Only identical text counts as the same
    // picture, so two files that draw alike but differ by one character pass.
    std::set<std::string> pictures;
    for (const auto& [type, name] : names) {
        const Engine::Sprite* icon = art.Sprite("Sprites/Products/" + name);
        // Stops the test instead of going on, because the icon is dereferenced on the next line.
        ASSERT_NE(icon, nullptr) << "no icon for " << name;
        EXPECT_GE(icon->pixelSize.x, 64) << name << " is too small to read";
        auto text = art.resources.LoadText("Sprites/Products/" + name, {".svg"});
        EXPECT_TRUE(pictures.insert(*text).second) << name << " has the same picture as another product";
    }
}

TEST(ShippedArt, SkeletonsHaveEveryAnimationAndSkinTheGameUses) {
    Shipped art;
    for (const Required& r : RequiredSkeletons()) {
        // A skeleton that could not be read arrives as null and is stopped by the object check.
        // After that, indexing this non-const value with an absent key such as "skins" adds a
        // null, on which contains() is false, so a missing section is reported as missing names
        // instead of throwing.
        nlohmann::json sk = art.Skeleton(r.skeleton);
        ASSERT_TRUE(sk.is_object()) << r.skeleton;
        for (const std::string& a : r.animations)
            EXPECT_TRUE(sk["animations"].contains(a)) << r.skeleton << " lacks the animation " << a;
        for (const std::string& s : r.skins)
            EXPECT_TRUE(sk["skins"].contains(s)) << r.skeleton << " lacks the skin " << s;
        // and the runtime takes the file as it is
        EXPECT_NO_THROW(Engine::SkeletonLibrary::Of(art.world).Get(art.world, "Skeletons/" + r.skeleton)) << r.skeleton;
    }
    // the hammer's sparks fly on its "action" event
    const Engine::AnimationData* strike =
        Engine::SkeletonLibrary::Of(art.world).Get(art.world, "Skeletons/ToolHammer")->FindAnimation("anim");
    // The events are read through this pointer next, so a missing animation has to end the test
    // here.
    ASSERT_NE(strike, nullptr);
    EXPECT_TRUE(std::any_of(strike->events.begin(), strike->events.end(), [](const auto& e) { return e.name == "action"; }));
}

TEST(ShippedArt, StationFurnitureParticlesAndLabelsArePresent) {
    Shipped art;
    const char* sprites[] = {
        "Sprites/Tools/ToolBlackSmith/forge", "Sprites/Tools/ToolHPPotion/cauldron", "Sprites/Tools/ToolMPPotion/flask",
        "Sprites/Tools/ToolHyperPotion/cauldron", "Sprites/Tools/ToolHyperPotion/energy_circle", "Sprites/Tools/ToolHyperPotion/bubble",
        "Sprites/Tools/ToolShield/bench", "Sprites/Tools/ToolMagicCircle/base", "Sprites/Tools/ToolMagicCircle/line",
        "Sprites/Effects/Smoke", "Sprites/Effects/BubbleRed", "Sprites/Effects/BubbleBlue", "Sprites/Effects/BubblePurple",
        "Sprites/Effects/Spark", "Sprites/Effects/Sparkle", "Sprites/Effects/Ember", "Sprites/Effects/Coin",
        "Sprites/Effects/CoinPile", "Sprites/Effects/CoinShadow", "Sprites/Effects/CoinBurst",
        "Sprites/UI/OrderBubble", "Sprites/UI/OrderBubbleTail", "Sprites/UI/CooldownBar", "Sprites/UI/CooldownBarFill",
        "Sprites/UI/PriceLabel", "Sprites/UI/CoinIcon",
    };
    // Uses EXPECT so that one run reports all the missing pictures, not just the first.
    for (const char* path : sprites) EXPECT_NE(art.Sprite(path), nullptr) << path;
    // stretchable panels keep their corners
    for (const char* path : {"Sprites/UI/OrderBubble", "Sprites/UI/CooldownBar", "Sprites/UI/PriceLabel"}) {
        const Engine::Sprite* s = art.Sprite(path);
        // The loop above may already have reported this path as missing without stopping, so the
        // pointer still needs its own check before HasBorder().
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->HasBorder()) << path;
    }
}

// Structure and pictures: bones before their children, slots on real bones,
// every attachment a slot can show (setup or keyed) found for every skin, and
// every sprite a skin names present and loadable.
TEST(ShippedArt, SkeletonsAreWholeForEverySkin) {
    Shipped art;
    // Goes by the files found in the folder, not by RequiredSkeletons(), so a newly added skeleton
    // is checked here without being listed anywhere.
    for (const std::string& file : art.resources.List("Skeletons", ".json")) {
        // Skeleton() puts the folder back in front, so the prefix is cut off first:
        // "Skeletons/Cat" becomes "Cat".
        const std::string name = file.substr(std::string("Skeletons/").size());
        SCOPED_TRACE(name);
        nlohmann::json sk = art.Skeleton(name);
        // Holds the bones met so far, and a bone is added only after its own parent has been
        // looked up. With root, then arm under root, both pass; in the reverse order arm is
        // reported, and so is a bone that names itself as parent.
        std::set<std::string> bones;
        for (const auto& b : sk["bones"]) {
            if (b.contains("parent")) {
                EXPECT_TRUE(bones.count(b["parent"].get<std::string>())) << "bone " << b["name"] << " before its parent";
            }
            bones.insert(b["name"].get<std::string>());
        }
        std::map<std::string, std::set<std::string>> shown;  // slot -> attachment names it can show
        for (const auto& s : sk["slots"]) {
            EXPECT_TRUE(bones.count(s["bone"].get<std::string>())) << "slot " << s["name"] << " on a missing bone";
            // A null attachment means the slot starts out empty. Such a slot gets no entry in the
            // map, which is why the animation check below also searches the slot list itself.
            if (s["attachment"].is_string()) shown[s["name"]].insert(s["attachment"].get<std::string>());
        }
        for (const auto& [animName, anim] : sk["animations"].items()) {
            // Either section may be absent, and an empty object then makes its loop do nothing.
            // The values are kept in named variables because items() only refers to its JSON
            // value; called on a temporary in the loop header, it would be left dangling.
            const nlohmann::json boneTimelines = anim.value("bones", nlohmann::json::object());
            const nlohmann::json slotTimelines = anim.value("slots", nlohmann::json::object());
            for (const auto& [bone, tl] : boneTimelines.items())
                EXPECT_TRUE(bones.count(bone)) << animName << " moves a missing bone " << bone;
            for (const auto& [slot, tl] : slotTimelines.items()) {
                const nlohmann::json keys = tl.value("attachment", nlohmann::json::array());
                // Must run before the keys are collected below, since inserting them creates the
                // slot's entry in the map and would make a missing slot look known.
                EXPECT_TRUE(shown.count(slot) || std::any_of(sk["slots"].begin(), sk["slots"].end(),
                                                             [&](const auto& s) { return s["name"] == slot; }))
                    << animName << " keys a missing slot " << slot;
                for (const auto& k : keys) {
                    // A key with a null name hides the slot at that moment, so there is no picture
                    // to look for.
                    if (k["name"].is_string()) shown[slot].insert(k["name"].get<std::string>());
                }
            }
        }
        const nlohmann::json& skins = sk["skins"];
        // The lookups below index "default" on a const value, where nlohmann::json requires the
        // key to exist, so the test cannot go on without it.
        ASSERT_TRUE(skins.contains("default"));
        for (const auto& [skin, slots] : skins.items()) {
            // Runs before the skip below, so the sprites named by the default skin are checked
            // even when other skins exist.
            for (const auto& [slot, atts] : slots.items())
                for (const auto& [att, entry] : atts.items())
                    EXPECT_NE(art.Sprite(entry["sprite"].get<std::string>()), nullptr)
                        << skin << "/" << slot << "/" << att << " points at a missing sprite " << entry["sprite"];
            // When default is the only skin it is not skipped, as it then has to supply everything
            // the slots show.
            if (skin == "default" && skins.size() > 1) continue;  // default only fills in for the real skins
            for (const auto& [slot, names] : shown)
                for (const std::string& att : names) {
                    // The skin's own entry is tried first and the default skin's second. Each
                    // contains() also guards the indexing after it, because a const value must not
                    // be indexed with an absent key.
                    bool found = (skins[skin].contains(slot) && skins[skin][slot].contains(att)) ||
                                 (skins["default"].contains(slot) && skins["default"][slot].contains(att));
                    EXPECT_TRUE(found) << "skin " << skin << " has nothing for " << slot << "/" << att;
                }
        }
    }
}
