#pragma once

#include <vector>

#include "core/CosmeticData.h"
#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// What a merge made: the new item with its rarity, income and the ability it
// brings; a tap anywhere takes it.
class CosmeticMergeResult final : public Engine::Component {
    WK_COMPONENT(CosmeticMergeResult)
public:
    Engine::Image* imgRarityBox = nullptr;
    Engine::Text* txtRarity = nullptr;
    Engine::Image* rarityBand = nullptr;  // the tag the rarity is written on
    Engine::Text* txtName = nullptr;
    Engine::Image* imgRarityIcon = nullptr;
    Engine::Image* imgQuality = nullptr;
    Engine::Image* imgIcon = nullptr;
    Engine::Text* txtLevel = nullptr;
    std::vector<Engine::GameObject*> dots;
    Engine::Text* txtRevenue = nullptr;
    Engine::GameObject* newAbilObj = nullptr;
    Engine::Image* imgNewAbil = nullptr;
    Engine::Text* txtNewAbil = nullptr;
    Engine::Text* txtRefund = nullptr;
    Engine::Image* refundIcon = nullptr;
    Engine::Button* button = nullptr;

    void Show(const Data::CosmeticData& cosmeticData, int resetCost);
    bool IsOpen() const;
    void Hide();

    void Start() override;

    static CosmeticMergeResult* Create(Engine::GameObject* parent);
};

}  // namespace Quill::Whiskerdom::UI
