/*
 * Keeps the state of one screen in a single component: pointers to the widgets of its views and
 * panels, plus optional copies of the items being looked at or merged. Create is static and takes
 * the canvas, so the screen can be made before any instance exists, and OpenPopup takes the choice
 * of view as a flag. The equip and merge views share the object, with isOnMerge telling them
 * apart. CloseTop peels off one layer per call, so a back action can be repeated until it returns
 * false.
 */
#pragma once

#include <optional>
#include <vector>

#include "core/CosmeticData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/TierAbilityItemUI.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// Forward declarations are enough while the class holds just pointers to these types. A source
// file that calls into them has to include their headers.
class CosmeticItemUI;
class CosmeticMergeConfirm;
class CosmeticMergeResult;

// The cat's wardrobe: the three worn items and their income bonus, the owned
// items, an item's information panel, merging three copies into a better one
// and the list of active abilities.
class CosmeticUI final : public Engine::Component {
    WK_COMPONENT(CosmeticUI)
public:
    // screen
    Engine::GameObject* popupObj = nullptr;
    // These raw pointers start null and no destructor is declared here, so destroying the
    // component does not delete the objects they point to.
    Engine::GameObject* equipSection = nullptr;
    Engine::GameObject* aboutMergeSection = nullptr;
    Engine::GameObject* mergeSection = nullptr;
    Engine::GameObject* container = nullptr;
    // Says where more come from while the list has nothing to show.
    Engine::Text* emptyListText = nullptr;
    Engine::ScrollRect* scrollView = nullptr;
    std::vector<CosmeticItemUI*> items;
    Engine::Button* backBtn = nullptr;
    Engine::Button* bgClose = nullptr;
    Engine::Button* mergeBtn = nullptr;
    Engine::Button* statInfoBtn = nullptr;
    Engine::Button* mergeInfoBtn = nullptr;
    // CloseTop depends on this distinction: in merge mode it steps back to the equip view instead
    // of closing the screen.
    bool isOnMerge = false;
    // equipped
    CosmeticItemUI* hatEquipItem = nullptr;
    CosmeticItemUI* clothEquipItem = nullptr;
    CosmeticItemUI* utensilEquipItem = nullptr;
    Engine::Text* incomeTotalText = nullptr;
    // information panel
    Engine::GameObject* infoObj = nullptr;
    Engine::Image* typeIcon = nullptr;
    Engine::Text* nameText = nullptr;
    Engine::Text* rarityText = nullptr;
    Engine::Image* cosmeticIcon = nullptr;
    Engine::Image* rarityIcon = nullptr;
    Engine::Image* rarityBox = nullptr;
    Engine::Image* rarityBand = nullptr;  // the rarity's row colour behind its name
    Engine::Text* levelText = nullptr;
    Engine::Image* imgQualityBox = nullptr;
    std::vector<Engine::GameObject*> dots;
    Engine::Text* revenueText = nullptr;
    Engine::Text* additionRevunueText = nullptr;
    Engine::Text* levelUpCostText = nullptr;
    Engine::GameObject* levelUpCoinObj = nullptr;
    Engine::Image* levelUpCoinImg = nullptr;
    std::vector<Engine::GameObject*> abilityObjs;
    // The elements live inside the vector, unlike the pointers in items and dots. Growing it can
    // move them, so a pointer to an element taken earlier may go stale.
    std::vector<TierAbilityItemUI> abilities;
    Engine::Button* equipBtn = nullptr;
    Engine::Button* unEquipBtn = nullptr;
    Engine::Button* levelUpBtn = nullptr;
    Engine::Button* resetBtn = nullptr;
    Engine::Button* closeInfoBg = nullptr;
    Engine::Button* closeInfoBtn = nullptr;
    // A copy, not a link to the owned item: later changes to that item do not show here until the
    // field is assigned again. It starts empty, so test it before reading.
    std::optional<Data::CosmeticData> cosmeticData;
    // merge section
    CosmeticItemUI* mainItem = nullptr;
    CosmeticItemUI* food1Item = nullptr;
    CosmeticItemUI* food2Item = nullptr;
    CosmeticItemUI* combineItem = nullptr;
    Engine::Text* combineNameText = nullptr;
    Engine::Text* incomeText = nullptr;
    Engine::GameObject* noAbility = nullptr;
    Engine::GameObject* rareAbility = nullptr;
    Engine::GameObject* epicAbility = nullptr;
    Engine::GameObject* legendAbility = nullptr;
    Engine::GameObject* mysticAbility = nullptr;
    Engine::Text* abilityText = nullptr;
    Engine::Button* combineBtn = nullptr;
    // Each slot can be empty independently of the other two. Dereferencing an empty optional is
    // undefined behaviour, so check all three before using them together.
    std::optional<Data::CosmeticData> mainData, food1Data, food2Data;
    // statistics panel
    Engine::GameObject* statsInfoObj = nullptr;
    // Easily confused with incomeTotalText, which belongs to the equipped items, and with
    // incomeText in the merge section.
    Engine::Text* totalIncomeText = nullptr;
    Engine::Vec2 itemSize{760, 90};
    Engine::RectTransform* abilityBoxTop = nullptr;
    Engine::RectTransform* abilityBoxMiddle = nullptr;
    Engine::RectTransform* abilityBoxBottom = nullptr;
    Engine::RectTransform* abilityBox = nullptr;
    Engine::RectTransform* popupMiddle = nullptr;
    Engine::RectTransform* popupBottom = nullptr;
    Engine::VerticalLayoutGroup* layout = nullptr;
    Engine::GameObject* noAbilityRow = nullptr;  // said when nothing worn brings an ability
    Engine::Button* closeStatInfoBg = nullptr;
    Engine::Button* closeStatInfoBtn = nullptr;
    // merge help
    Engine::GameObject* mergeInfoObj = nullptr;
    Engine::ScrollRect* mergeInfoScroll = nullptr;
    Engine::Button* closeMergeInfoBtn = nullptr;
    Engine::Button* closeMergeInfoBg = nullptr;
    // popups
    CosmeticMergeConfirm* mergeConfirm = nullptr;
    CosmeticMergeResult* mergeResult = nullptr;

    void OpenPopup(bool onMerge);
    void OnCosmeticHandle(const Data::CosmeticData& data);
    void Hide();
    bool IsOpen() const;
    // Closes the topmost overlay, or the screen (back to the equip view from
    // merge mode); false when nothing was open.
    bool CloseTop();

    void Start() override;

    static CosmeticUI* Create(Engine::GameObject* canvas);

private:
    // The argument is a reference. Passing *cosmeticData itself makes it an alias of the member,
    // so its contents change as soon as the member is reassigned.
    void ShowInfo(const Data::CosmeticData& data);
    void ShowMergeSection(const Data::CosmeticData& main);
    void RefreshCosmeticInfo(const Data::CosmeticData& data);
    void UpdateIncomeTotalText();
    void OpenStatInfo();
    void SelectFoodCosmetic(const Data::CosmeticData& foodData);
    void OnCombineConfirm();
    void ShowPlaceholder(CosmeticItemUI* slot);
    CosmeticItemUI* Cell(size_t i);
    // Looks up by item id, whereas Cell takes a position. The two integer types convert silently,
    // so a mixed-up argument still compiles.
    CosmeticItemUI* ListCellOf(int32_t id);
    bool Equipped(int32_t id) const;
};

}  // namespace Quill::Whiskerdom::UI
