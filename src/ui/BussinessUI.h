#pragma once

#include <string>

#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// What a stage of the world map sells: its picture, its name and one cell
// per product. Cells stay in the container and are reused between stages.
class BussinessUI final : public Engine::Component {
    WK_COMPONENT(BussinessUI)
public:
    Engine::Text* txtStageName = nullptr;
    Engine::Image* imgStageIcon = nullptr;
    Engine::GameObject* itemContainer = nullptr;
    // The template one product cell is made from; its first child shows the product.
    std::string itemPref = "UI/BussinessItem";
    Engine::Button* bgClose = nullptr;
    Engine::Button* closeBtn = nullptr;

    // A stage without a configuration changes nothing.
    void Show(int stageId);
    void Hide();
    void Start() override;

    // Lays the popup out under the canvas, hidden.
    static BussinessUI* Create(Engine::GameObject* canvas);
};

}  // namespace Quill::Whiskerdom::UI
