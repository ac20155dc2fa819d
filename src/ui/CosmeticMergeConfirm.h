#pragma once

#include <functional>
#include <string>

#include "core/CosmeticData.h"
#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

class CosmeticItemUI;

// Asks before three items become one: shows the three, what they make and the
// level-up costs that come back.
class CosmeticMergeConfirm final : public Engine::Component {
    WK_COMPONENT(CosmeticMergeConfirm)
public:
    CosmeticItemUI* mainCosmeticItem = nullptr;
    CosmeticItemUI* foodCosmetic1Item = nullptr;
    CosmeticItemUI* foodCosmetic2Item = nullptr;
    CosmeticItemUI* resultCosmeticItem = nullptr;
    Engine::Text* txtRefund = nullptr;
    Engine::Image* refundIcon = nullptr;
    Engine::Button* btnCancel = nullptr;
    Engine::Button* btnConfirm = nullptr;
    Engine::Button* bgClose = nullptr;
    std::function<void(int)> callback;
    int resetValue = 0;

    void Show(const Data::CosmeticData& main, const Data::CosmeticData& food1, const Data::CosmeticData& food2,
              const Data::CosmeticData& result, std::function<void(int)> action);
    bool IsOpen() const;
    void Hide();

    void Start() override;

    // The icon of the currency the item's level-ups are paid in.
    static std::string CostIcon(const Data::CosmeticData& item);

    static CosmeticMergeConfirm* Create(Engine::GameObject* parent);
};

}  // namespace Quill::Whiskerdom::UI
