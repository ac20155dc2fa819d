#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "host/GameHost.h"
#include "platform/sdl/SdlBackend.h"
#include "support/RunCommand.h"
#include "ui/UIManager.h"
#include "ui/WorldMapUI.h"

using namespace Quill::Whiskerdom;
using Manager::UIManager;
namespace fs = std::filesystem;

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box BoxOf(const Engine::GameObject* g) {
    const std::array<Engine::Vec2, 4> c = g->GetComponent<Engine::RectTransform>()->WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

}  // namespace

// The map on stage 2 on a small phone, the tallest phone and a tablet: the
// whole screen is map, every shop and its name on screen and apart from the
// others and from the title and back button, and the road lit up to the
// second shop only.
TEST(WorldMapLook, ShopsFitAndTheRoadIsLitToTheSecondShop) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}, std::pair{1536, 2048}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const fs::path dir = TestSupport::FreshTempDir("maplook");
        std::ofstream(dir / "data.json") << R"({"StageId":2,"TutorialStep":1014,"LastTime":1767225600})";
        Platform::SdlBackend* backend = nullptr;
        Host::HostOptions o;
        o.dataDir = dir.string();
        o.headless = false;
        o.clock = std::make_unique<Engine::ManualClock>(1767225600);
        o.echoLog = false;
        o.makeBackend = [&](Engine::World& world) {
            auto b = Platform::SdlBackend::CreateOffscreen(world, w, h);
            backend = b.get();
            return std::unique_ptr<Engine::Backend>(std::move(b));
        };
        auto host = std::make_unique<Host::GameHost>(std::move(o));
        backend->HoldDrawing(true);
        Engine::World& world = host->World();
        world.RunUntil(70 * 10, [&] {
            UIManager* ui = world.GetSingleton<UIManager>();
            return ui && ui->LoadingUI() && !ui->LoadingUI()->ActiveSelf();
        });
        UIManager& ui = *world.GetSingleton<UIManager>();
        ui.OpenWorldMap();
        world.RunFrames(2);
        backend->DrawNow(world);
        const fs::path folder = fs::path(WK_BINARY_PATH).parent_path() / "pictures";
        fs::create_directories(folder);
        std::string error;
        EXPECT_TRUE(backend->SavePng((folder / ("world_map_" + size + ".png")).string(), error)) << error;

        UI::WorldMapUI* map = ui.worldMapUI;
        const Box screen{0, 0, float(w), float(h)};
        const Box art = BoxOf(map->gameObject().Find("Map"));
        EXPECT_TRUE(screen.Inside(art)) << "the art covers the screen";
        const float scale = map->gameObject().transform().LossyScale().x;
        // Parts of one group may overlap: a shop with its name, the marker with
        // the shop it stands on (the second, group 2 + 1).
        struct Part {
            Box box;
            size_t group;
        };
        std::vector<Part> parts{{BoxOf(map->gameObject().Find("Header")), 0}, {BoxOf(&map->backBtn->gameObject()), 1}};
        for (size_t i = 0; i < map->container->ChildCount(); ++i) {
            Engine::GameObject* node = map->container->Child(i);
            parts.push_back({BoxOf(node), 2 + i});
            parts.push_back({BoxOf(node->FindDeep("NamePlate")), 2 + i});
            auto* name = node->FindDeep("NameText")->GetComponent<Engine::Text>();
            EXPECT_LE(name->PreferredWidth() * scale, BoxOf(&name->gameObject()).x1 - BoxOf(&name->gameObject()).x0) << name->GetText();
        }
        parts.push_back({BoxOf(map->_XPoint), 3});
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(parts[i].box.Inside(screen)) << "part " << i;
            for (size_t k = i + 1; k < parts.size(); ++k)
                if (parts[i].group != parts[k].group) {
                    EXPECT_FALSE(parts[i].box.Overlaps(parts[k].box)) << "parts " << i << " and " << k;
                }
        }
        // The marker is drawn where it stands: red in its pin's point, under the cat's face.
        const Box pin = BoxOf(map->_XPoint);
        const uint32_t red = backend->PixelAt(int((pin.x0 + pin.x1) / 2), h - 1 - int(pin.y0 + (pin.y1 - pin.y0) * 0.26f));
        EXPECT_GT(red >> 24 & 0xff, 0xc0u) << std::hex << red;
        EXPECT_LT(red >> 16 & 0xff, 0x70u) << std::hex << red;
        // Halfway along the road from shop 1 to 2 it is lit gold; from 4 to 5, still sand.
        const auto& stops = UI::WorldMapUI::RoadStops();
        auto blueOnRoad = [&](size_t from) {
            const float cx = (stops[from].x + stops[from + 1].x) / 2, cy = (stops[from].y + stops[from + 1].y) / 2 + 20;
            const float sx = art.x0 + (cx + 720) / 1440 * (art.x1 - art.x0);
            const float sy = art.y0 + (cy + 1200) / 2400 * (art.y1 - art.y0);
            return backend->PixelAt(int(sx), h - 1 - int(sy)) >> 8 & 0xff;
        };
        EXPECT_LT(blueOnRoad(0), 0x80u) << "travelled";
        EXPECT_GT(blueOnRoad(3), 0x90u) << "not yet travelled";
        host.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}
