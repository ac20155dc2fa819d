#include "ui/WorldMapUI.h"

#include "audio/GameAudioManager.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/StageManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UILayout.h"
#include "ui/UIManager.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(WorldMapUI)

using Utils::GameUtilities;
using namespace UILayout;

namespace {
// The art (tools/art/make_ui_art.py) is this big so that it covers the
// tallest phone and the squarest tablet around the 1080×1920 the stops use.
constexpr Engine::Vec2 kArt{1440, 2400};
// The marker stands on the shop's roof.
constexpr float kMarkerAbove = 90;

std::unique_ptr<Config::StageConfigData> LoadStage(Engine::World& world, int stageId) {
    auto* config = Manager::LocalDataManager::Instance();
    if (!config) return nullptr;
    try {
        return config->LoadStageConfig(stageId);
    } catch (const std::exception& e) {
        world.GetLog().Warning(std::string("World map: ") + e.what());
        return nullptr;
    }
}
}  // namespace

const std::vector<Engine::Vec2>& WorldMapUI::RoadStops() {
    static const std::vector<Engine::Vec2> stops{{-250, -760}, {250, -540}, {-250, -320}, {250, -100}, {-250, 120}, {250, 340}, {-250, 560}};
    return stops;
}

WorldMapUI* WorldMapUI::Create(Engine::GameObject* canvas) {
    Engine::GameObject* screen = &Fill(canvas, "WorldMapUI")->gameObject();
    auto* ui = screen->AddComponent<WorldMapUI>();
    // The art's grass, past its edges on any screen; it also keeps taps off the shop behind.
    screen->AddComponent<Engine::Image>()->color = Hex("#a9d46f");

    Engine::GameObject* map = &Rect(screen, "Map", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kArt)->gameObject();
    Img(map, "Background", "Sprites/UI/WorldMap", {0, 0}, kArt)->raycastTarget = false;
    // The road climbs from the bottom edge, so a vertical fill lights it up to a stop.
    ui->_WayMask = Img(map, "WayMask", "Sprites/UI/WorldMapRoad", {0, 0}, kArt);
    ui->_WayMask->raycastTarget = false;
    ui->_WayMask->type = Engine::ImageType::Filled;
    ui->_WayMask->fillMethod = Engine::FillMethod::Vertical;
    ui->_WayMask->fillOrigin = 0;
    ui->_WayMask->fillAmount = 0;
    const auto& stops = RoadStops();
    for (size_t i = 0; i < stops.size(); ++i) {
        const Engine::Vec2 s = stops[i];
        Engine::GameObject* point =
            &Rect(map, "Point" + std::to_string(i + 1), {0.5f, 0.5f}, {0.5f, 0.5f}, {s.x, s.y + kMarkerAbove}, {0, 0})->gameObject();
        ui->_ListStageConfig.push_back({static_cast<int>(i), (s.y + kArt.y / 2) / kArt.y, point});
    }
    ui->container = &Rect(map, "Container", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kArt)->gameObject();
    Engine::Image* marker = Img(map, "XPoint", "Sprites/UI/MapMarker", {0, 0}, {110, 136});
    marker->raycastTarget = false;
    marker->GetComponent<Engine::RectTransform>()->SetPivot({0.5f, 0});
    ui->_XPoint = &marker->gameObject();
    // Until a reached shop places it, the marker would stand nowhere in particular.
    ui->_XPoint->SetActive(false);

    // Title and the way back keep to the screen's top, whatever its shape.
    Engine::Image* header = Img(screen, "Header", "Sprites/UI/PanelHeader", {0, -100}, {560, 130}, {0.5f, 1}, true);
    Txt(&header->gameObject(), "Title", "World Map", 60, {0, 4}, {520, 90}, kCream);
    ui->backBtn = Btn(screen, "BackBtn", "Sprites/UI/IconBack", {100, -100}, {115, 120}, {0, 1}, false);
    screen->SetActive(false);
    return ui;
}

void WorldMapUI::Start() {
    GameUtilities::AddListener(backBtn, [this] {
        if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::ButtonClose);
        Hide();
    });
}

const UIStageWorldMapConfig* WorldMapUI::RoadAt(int index) const {
    // By the index each record names, not by its place in the list.
    for (const UIStageWorldMapConfig& road : _ListStageConfig)
        if (road._Index == index) return &road;
    return nullptr;
}

void WorldMapUI::OnShowInfo(int stageId) {
    if (auto* ui = Manager::UIManager::Instance()) ui->ShowBussinessUI(stageId);
}

void WorldMapUI::Show() {
    gameObject().SetActive(true);
    auto* config = Manager::LocalDataManager::Instance();
    auto* game = Manager::GameManager::Instance();
    if (!config || !game) return;
    const int current = game->GameData().StageId;
    const auto stage = LoadStage(world(), current);
    if (!stage) return;
    const Config::WorldMapConfig* map = config->GetWorldMapByStage(stage->id);
    if (!map) return;
    size_t shown = 0;
    for (size_t i = 0; i < map->stages.size(); ++i) {
        const Config::StageNodeData& data = map->stages[i];
        Engine::GameObject* node = container->Child(i);
        if (!node) {
            try {
                node = Engine::Template::Instantiate(world(), stageNodePref, container);
            } catch (const std::exception& e) {
                // A broken node template shows the nodes there are, not a crash.
                world().GetLog().Error(std::string("World map: ") + e.what());
                break;
            }
        }
        node->SetActive(true);
        // Named after its shop, so a script can tap it.
        node->SetName("MapStage" + std::to_string(data.id));
        if (auto* rect = node->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition({data.positionX, data.positionY});
        if (items.size() <= i) items.resize(i + 1);
        // The new wrapper takes the button over before the old one goes.
        auto item = std::make_unique<WorldMapItemUI>(node, [this](int id) { OnShowInfo(id); });
        items[i] = std::move(item);
        const auto nodeStage = LoadStage(world(), data.id);
        const bool reached = current >= data.id;
        items[i]->SetData(data.id, reached, nodeStage ? nodeStage->name : std::string(),
                          data.id > Manager::StageManager::kLastStageByMovingOn);
        if (const UIStageWorldMapConfig* road = reached ? RoadAt(static_cast<int>(i)) : nullptr) {
            _WayMask->SetFillAmount(road->_FillSize);
            if (road->_Point) {
                _XPoint->transform().SetPosition(road->_Point->transform().Position());
                _XPoint->SetActive(true);
            }
        }
        shown = i + 1;
    }
    for (size_t i = shown; i < container->ChildCount(); ++i) container->Child(i)->SetActive(false);
}

}  // namespace Quill::Whiskerdom::UI
