#pragma once

#include "core/CosmeticData.h"
#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

class CosmeticItemUI;

// What a chest gave: the chest opens, then the won cosmetic rises out of it
// with its name and rarity. It goes away with a tap once the chest is open.
class CosmeticRewardUI final : public Engine::Component {
    WK_COMPONENT(CosmeticRewardUI)
public:
    Engine::Image* rarityBoxImg = nullptr;
    Engine::Text* rarityText = nullptr;
    Engine::Image* rarityBand = nullptr;  // behind rarityText
    Engine::Text* nameText = nullptr;
    CosmeticItemUI* cosmeticUI = nullptr;
    // The clip "cosmetic_reward": the prize card that rises when the lid flies open.
    Engine::GameObject* anim = nullptr;
    Engine::SkeletonGraphic* skeleton = nullptr;
    Engine::Button* button = nullptr;
    // "Tap to continue", shown once the button takes taps.
    Engine::GameObject* tapHint = nullptr;

    // fromType: 1 wooden, 2 iron, 3 diamond chest.
    void Show(const Data::CosmeticData& cosmeticData, int fromType);
    bool IsOpen() const;
    // The button's action: only once the chest has opened.
    bool Close();

    void Start() override;

    static CosmeticRewardUI* Create(Engine::GameObject* canvas);

private:
    void RewindClip();
    void PlayClip();
};

}  // namespace Quill::Whiskerdom::UI
