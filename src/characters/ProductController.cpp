/*
 * Puts a product on screen with its sprite, price label and position. SetProductData sets it up
 * with the price hidden until ShowCost is called, and SetParent hands it to a new holder. Update
 * then places it at the followed object's position plus _Offset, overriding the local position
 * under its parent.
 */
#include "characters/ProductController.h"

#include <array>

#include "core/GameUtilities.h"
#include "engine/ComponentRegistry.h"
#include "engine/Renderer.h"

namespace Quill::Whiskerdom::Controller {

WK_REGISTER_COMPONENT(ProductController)

void ProductController::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("productRenderer", productRenderer);
    v.Ref("costText", costText);
    v.Ref("_TxtCoinPosition", _TxtCoinPosition);
}

std::string ProductController::ProductSprite(Utils::ProductType type) {
    static constexpr std::array<const char*, 32> names = {
        "None", "HPPotion", "MPPotion", "Scroll", "CurePotion", "Glove", "IronSword", "Shield", "Armor",
        "MedHPPotion", "Paper", "HighHpPotion", "HighMpPotion", "Blade", "Book", "Rune", "StaminaPotion",
        "Axe", "Cape", "Helmet", "HolyWater", "Ring", "LuHpPotion", "LuMpPotion", "ExpBlade", "ExpShield",
        "RareScroll", "ExpBook", "RareRune", "WitchHat", "Wand", "Necklace"};
    const auto i = static_cast<size_t>(type);
    // The enum value is the index, so the table must keep the order of ProductType. Value 1 gives
    // "Sprites/Products/HPPotion"; 0 and values past 31 give an empty string, as do negative ones,
    // which turn into huge unsigned numbers.
    if (i == 0 || i >= names.size()) return {};
    return std::string("Sprites/Products/") + names[i];
}

void ProductController::SetProductData(Utils::ProductType type, bool, Engine::GameObject* follow, double cost) {
    _Type = type;
    _Cost = cost;
    HideCost();
    gameObject().SetActive(true);
    if (productRenderer) productRenderer->SetSprite(ProductSprite(type));
    // A null target stops Update from moving the product, which then stays where its parent
    // carries it.
    _Follow = follow;
}

void ProductController::SetParent(Engine::GameObject* parent, Engine::GameObject* follow) {
    gameObject().SetParent(parent, false);
    transform().SetLocalPosition({});
    // Replaces the earlier target, or Update would pull the product back to its old holder.
    _Follow = follow ? follow : parent;
}

void ProductController::ShowCost() {
    // A product without a positive cost never shows a label, even when asked to.
    if (_Cost <= 0) {
        HideCost();
        return;
    }
    if (_TxtCoinPosition) _TxtCoinPosition->SetActive(true);
    if (costText) costText->SetText(Utils::GameUtilities::ConvertGold(_Cost));
}

void ProductController::HideCost() {
    if (_TxtCoinPosition) _TxtCoinPosition->SetActive(false);
}

bool ProductController::CostShown() const { return _TxtCoinPosition && _TxtCoinPosition->ActiveSelf(); }

void ProductController::SetOverLap(const Engine::Renderer* surface) {
    if (!surface || !productRenderer) return;
    productRenderer->sortingLayer = surface->sortingLayer;
    // Sorting is copied once, so a later change to the surface needs another call.
    productRenderer->sortingOrder = surface->sortingOrder + 2;
}

void ProductController::Update() {
    Engine::GameObject* follow = _Follow.Get();
    if (!follow || !gameObject().ActiveInHierarchy()) return;
    transform().SetPosition(follow->transform().Position() + _Offset);
}

}  // namespace Quill::Whiskerdom::Controller
