#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/StageManager.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "host/GameHost.h"
#include "support/ShippedGame.h"
#include "ui/BussinessUI.h"
#include "ui/ExpandUI.h"
#include "ui/UIManager.h"
#include "ui/WorldMapUI.h"

using namespace Quill::Whiskerdom;
using Manager::UIManager;
namespace fs = std::filesystem;

namespace {

// The clips the game starts, in order.
struct Speakers : Engine::AudioOutput {
    std::vector<std::string> starts;
    Voice Start(const Engine::AudioClip& clip, float, bool) override {
        starts.push_back(clip.path);
        return static_cast<Voice>(starts.size());
    }
    void Stop(Voice) override {}
    void SetVolume(Voice, float) override {}
    void SetPaused(bool) override {}
    // What started since the last call.
    std::vector<std::string> Take() { return std::exchange(starts, {}); }
};

// Outlives the game it listens to.
struct SpeakersFirst {
    Speakers speakers;
};

// The shipped game on stage StageId past the tutorial's step there, its shop open.
struct MapShop : SpeakersFirst, TestSupport::SavedShop {
    explicit MapShop(int stageId)
        : SavedShop("worldmap", "{\"StageId\":" + std::to_string(stageId) + ",\"TutorialStep\":1014,\"LastTime\":1767225600}") {
        Engine::AudioSystem::Of(W()).SetOutput(&speakers);
    }
    // A finger on the middle of the object, as a player taps it.
    void Tap(const Engine::GameObject* g) {
        const auto c = g->GetComponent<Engine::RectTransform>()->WorldCorners();
        const Engine::Vec2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        W().GetInput().PressPointer(at);
        W().RunFrames(1);
        W().GetInput().ReleasePointer(at);
        // Past the popup sound's delay.
        W().RunFrames(10);
    }
    void Key(int key) {
        W().GetInput().PressKey(key);
        W().RunFrames(2);
    }
};

bool Shown(const Engine::Component* c) { return c && c->gameObject().ActiveInHierarchy(); }
bool Shown(const Engine::GameObject* g) { return g && g->ActiveInHierarchy(); }

}  // namespace

const std::vector<std::string> kOpenClick{"Sounds/_Button_Open", "Sounds/_Popup"};

// From the expand screen to the map on stage 2 of seven: the first two shops
// reached, the rest greyed; the road lit and the marker standing at the
// second shop; a tap on a shop not reached yet, or on its name, tells what it
// sells, above the map; Esc then backs out one screen at a time. Each press
// clicks once, and an opening screen adds the popup sound.
TEST(WorldMap, ShowsTheShopsReachedAndTheRoadTravelled) {
    MapShop shop(2);
    UIManager& ui = shop.Ui();
    UI::WorldMapUI* map = ui.worldMapUI;
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(Shown(map));
    ui.OpenExpandUI();
    shop.W().RunFrames(10);
    shop.speakers.Take();
    shop.Tap(&ui.expandUI->worldMapBtn->gameObject());
    ASSERT_TRUE(Shown(map)) << "the expand screen's map button opens the map";
    EXPECT_EQ(shop.speakers.Take(), kOpenClick);

    auto* config = Manager::LocalDataManager::Instance();
    const auto& sprites = config->SpriteDataAssets();
    const Config::WorldMapConfig* world = config->GetWorldMapByStage(2);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->stages.size(), 7u);
    ASSERT_EQ(map->container->ChildCount(), 7u);
    const auto& stops = UI::WorldMapUI::RoadStops();
    ASSERT_EQ(map->_ListStageConfig.size(), stops.size());
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        const Config::StageNodeData& data = world->stages[i];
        Engine::GameObject* node = map->container->Child(i);
        const bool reached = data.id <= 2;
        ASSERT_TRUE(Shown(node));
        const Engine::Vec2 at = node->GetComponent<Engine::RectTransform>()->AnchoredPosition();
        EXPECT_EQ(at.x, data.positionX);
        EXPECT_EQ(at.y, data.positionY);
        // The shipped map puts its shops on the road the art draws.
        EXPECT_EQ(at.x, stops[i].x);
        EXPECT_EQ(at.y, stops[i].y);
        auto* icon = node->GetComponent<Engine::Image>();
        EXPECT_EQ(icon->sprite, sprites.GetStageIconById(data.id, !reached));
        EXPECT_EQ(Shown(node->FindDeep("Bubble")), reached);
        EXPECT_EQ(node->FindDeep("NameText")->GetComponent<Engine::Text>()->GetText(), config->LoadStageConfig(data.id)->name);
        EXPECT_EQ(map->items[i]->stageId, data.id);
        if (i > 0) {
            EXPECT_GT(map->_ListStageConfig[i]._FillSize, map->_ListStageConfig[i - 1]._FillSize) << "the road climbs";
        }
    }
    EXPECT_FLOAT_EQ(map->_WayMask->fillAmount, map->_ListStageConfig[1]._FillSize);
    const Engine::Vec3 marker = map->_XPoint->transform().Position();
    const Engine::Vec3 point = map->_ListStageConfig[1]._Point->transform().Position();
    EXPECT_FLOAT_EQ(marker.x, point.x);
    EXPECT_FLOAT_EQ(marker.y, point.y);

    // Stage 5 is not reached; its shop still tells what it sells.
    shop.Tap(map->container->Child(4));
    ASSERT_TRUE(Shown(ui.bussinessUI));
    EXPECT_EQ(ui.bussinessUI->txtStageName->GetText(), config->LoadStageConfig(5)->name);
    EXPECT_GT(ui.bussinessUI->gameObject().SiblingIndex(), map->gameObject().SiblingIndex()) << "the popup draws above the map";
    EXPECT_EQ(shop.speakers.Take(), kOpenClick);
    shop.Key(Engine::Input::kEscape);
    EXPECT_FALSE(Shown(ui.bussinessUI));
    EXPECT_TRUE(Shown(map));
    EXPECT_EQ(shop.speakers.Take(), std::vector<std::string>{"Sounds/_Button_Close"});
    shop.Tap(map->container->Child(6)->FindDeep("NamePlate"));
    ASSERT_TRUE(Shown(ui.bussinessUI)) << "the name is part of the shop";
    EXPECT_EQ(ui.bussinessUI->txtStageName->GetText(), config->LoadStageConfig(7)->name);
    shop.Key(Engine::Input::kEscape);
    shop.Key(Engine::Input::kEscape);
    EXPECT_FALSE(Shown(map));
    EXPECT_TRUE(Shown(ui.expandUI));
    // The back button closes it too, with the close click alone.
    ui.OpenWorldMap();
    shop.W().RunFrames(10);
    shop.speakers.Take();
    shop.Tap(&map->backBtn->gameObject());
    EXPECT_FALSE(Shown(map));
    EXPECT_TRUE(Shown(ui.expandUI));
    EXPECT_EQ(shop.speakers.Take(), std::vector<std::string>{"Sounds/_Button_Close"});
}

// The map is rebuilt from the configuration on every opening: a map without
// the current stage leaves the nodes as they were (at first none, and no
// marker); a shorter map reuses the first nodes and hides the rest. Road
// records are found by the node index they name, not by their place.
TEST(WorldMap, ReusesItsNodesAndHidesTheSurplus) {
    MapShop shop(3);
    UIManager& ui = shop.Ui();
    UI::WorldMapUI* map = ui.worldMapUI;
    auto* config = Manager::LocalDataManager::Instance();
    auto shipped = std::make_unique<Config::WorldMapConfigDataList>(*config->WorldMapConfig());
    auto elsewhere = [] {
        auto list = std::make_unique<Config::WorldMapConfigDataList>();
        list->dataList.push_back({2, {{8, 0, 0}}});
        return list;
    };
    config->SetWorldMapConfig(elsewhere());
    ui.OpenWorldMap();
    EXPECT_TRUE(Shown(map));
    EXPECT_EQ(map->container->ChildCount(), 0u);
    EXPECT_FALSE(Shown(map->_XPoint));

    config->SetWorldMapConfig(std::move(shipped));
    map->Hide();
    ui.OpenWorldMap();
    ASSERT_EQ(map->container->ChildCount(), 7u);
    EXPECT_TRUE(Shown(map->_XPoint));
    EXPECT_FLOAT_EQ(map->_WayMask->fillAmount, map->RoadAt(2)->_FillSize);
    Engine::GameObject* first = map->container->Child(0);

    auto small = std::make_unique<Config::WorldMapConfigDataList>();
    small->dataList.push_back({1, {{1, -100, -300}, {3, 100, 0}, {4, -100, 300}}});
    config->SetWorldMapConfig(std::move(small));
    std::reverse(map->_ListStageConfig.begin(), map->_ListStageConfig.end());
    map->Hide();
    ui.OpenWorldMap();
    EXPECT_EQ(map->container->ChildCount(), 7u);
    EXPECT_EQ(map->container->Child(0), first);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Shown(map->container->Child(i)), i < 3) << i;
    EXPECT_EQ(map->items[1]->stageId, 3);
    EXPECT_TRUE(Shown(map->container->Child(1)->FindDeep("Bubble")));
    EXPECT_FALSE(Shown(map->container->Child(2)->FindDeep("Bubble")));
    EXPECT_EQ(map->container->Child(2)->GetComponent<Engine::RectTransform>()->AnchoredPosition().y, 300);
    // The second node is the furthest reached: its road record, not the stage's own.
    const UI::UIStageWorldMapConfig* second = map->RoadAt(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->_Index, 1);
    EXPECT_FLOAT_EQ(map->_WayMask->fillAmount, second->_FillSize);
    const Engine::Vec3 marker = map->_XPoint->transform().Position(), point = second->_Point->transform().Position();
    EXPECT_FLOAT_EQ(marker.y, point.y);

    config->SetWorldMapConfig(elsewhere());
    ui.OpenWorldMap();
    EXPECT_TRUE(Shown(map));
    EXPECT_EQ(map->items[1]->stageId, 3);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Shown(map->container->Child(i)), i < 3) << i;
}
