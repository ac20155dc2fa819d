#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/CosmeticData.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// One cosmetic as a cell: its picture on its rarity's box, its kind, rarity,
// quality and level.
class CosmeticItemUI final : public Engine::Component {
    WK_COMPONENT(CosmeticItemUI)
public:
    using Action = std::function<void(const Data::CosmeticData&)>;

    Engine::Text* levelText = nullptr;
    Engine::Image* typeIcon = nullptr;
    Engine::Image* icon = nullptr;
    Engine::GameObject* equippedObj = nullptr;
    Engine::GameObject* bestObject = nullptr;  // optional
    Engine::Image* rarityIcon = nullptr;
    Engine::GameObject* pickedObj = nullptr;  // optional
    Engine::Image* qualityImg = nullptr;
    std::vector<Engine::GameObject*> qualityDots;
    Engine::Button* btn = nullptr;
    Data::CosmeticData data;
    Action callback;

    void SetData(const Data::CosmeticData& cosmeticData, bool isEquip, Action action, bool canClick, bool showLevel);
    void SetBestObject(bool on);
    void SetPicked(bool on);
    // Greys the whole cell out: in merge mode, an item that cannot take part.
    void SetDimmed(bool on);
    bool Dimmed() const { return dimmed_; }

    void Start() override;

    const ::Quill::Whiskerdom::Data::CosmeticData& Data() const { return data; }

    // A cell of the given size under parent.
    static CosmeticItemUI* Create(Engine::GameObject* parent, const std::string& name, Engine::Vec2 pos, float size);

private:
    Engine::Image* box_ = nullptr;  // the rarity's box behind the picture
    bool dimmed_ = false;
};

}  // namespace Quill::Whiskerdom::UI
