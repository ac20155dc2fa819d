#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "ui/UIStageWorldMapConfig.h"
#include "ui/WorldMapItemUI.h"

namespace Engine {
class Button;
class GameObject;
class Image;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// The road through every shop of the current map: the shops reached so far,
// the road travelled, a marker on the furthest shop. A tap on any shop asks
// what it sells. Nodes stay in the container and are reused between openings.
class WorldMapUI final : public Engine::Component {
    WK_COMPONENT(WorldMapUI)
public:
    // The template one node is made from.
    std::string stageNodePref = "UI/WorldMapNode";
    Engine::GameObject* container = nullptr;
    Engine::Button* backBtn = nullptr;
    Engine::Image* _WayMask = nullptr;
    Engine::GameObject* _XPoint = nullptr;
    std::vector<UIStageWorldMapConfig> _ListStageConfig;
    // One per node made so far; a node's button calls into its wrapper.
    std::vector<std::unique_ptr<WorldMapItemUI>> items;

    void Show();
    void Hide() { gameObject().SetActive(false); }
    void OnShowInfo(int stageId);
    // The road record of node `index`, or none.
    const UIStageWorldMapConfig* RoadAt(int index) const;
    void Start() override;

    // The stops of the road as the art draws it, in canvas units from the
    // map's centre; the shipped map places its shops on them.
    static const std::vector<Engine::Vec2>& RoadStops();
    // Lays the screen out under the canvas, hidden.
    static WorldMapUI* Create(Engine::GameObject* canvas);
};

}  // namespace Quill::Whiskerdom::UI
