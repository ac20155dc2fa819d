#pragma once

#include <functional>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// One shop on the world map: its picture, its name, the bubble of a shop the
// player has reached, and the tap that asks about it.
class WorldMapItemUI {
public:
    Engine::Image* itemIcon = nullptr;
    Engine::Text* itemName = nullptr;
    Engine::GameObject* bubbleObj = nullptr;
    // "Coming soon" over a shop that moving on never reaches.
    Engine::GameObject* soonObj = nullptr;
    Engine::Button* btn = nullptr;
    int stageId = 0;

    // Wires the node's button, replacing what an earlier wrapper wired; the
    // button calls back into this wrapper, so it must outlive the wiring.
    WorldMapItemUI(Engine::GameObject* node, std::function<void(int)> onTap);

    void SetData(int id, bool active, const std::string& name, bool beyondReach = false);
};

}  // namespace Quill::Whiskerdom::UI
