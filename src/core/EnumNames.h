/*
 * Gives each listed enumeration a compile-time table of values and names, and answers lookups in
 * both directions from it. A specialization of EnumInfo holds the table for one enumeration; the
 * function templates at the end select it by their template argument, and the lookups scan it from
 * the top. Nothing is built at run time and no state is changed. The tables stand apart from the
 * enumerations themselves, so a member added to an enumeration has no name, and can't be parsed by
 * name, until it gets a row here.
 */
#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "core/Enums.h"

// Member names of the shared enumerations, and their full .NET names as the
// binary configuration files spell them. Name lookups and parses ignore nothing
// but case where asked to.
namespace Quill::Whiskerdom::Utils {

// Pairs a value with its text. The names in the tables are views of string literals, so a name
// taken from a row stays valid for the whole run.
template <class E> struct EnumMember { E value; std::string_view name; };
// The primary template is only declared, so using a lookup on an enumeration without a
// specialization fails to compile instead of giving an empty name. A specialization has to appear
// before the first use that would instantiate it.
template <class E> struct EnumInfo;  // fullName, members

// The leading :: makes the lookup start at the global namespace. The tables sit inside Utils but
// also cover types from Config, Controller and the global namespace, so all of them are written in
// the same fully qualified form.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::CurrencyType> {
    // The .NET name is stored as its own text and isn't derived from the C++ type. Renaming or
    // moving the C++ enumeration must leave this string alone, or it no longer matches the
    // spelling in the configuration files.
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.CurrencyType";
    // Lookups compare the stored value and don't use it as an index, so rows may stand in any
    // order and the enumeration's numbers may have gaps. If two rows held the same value, EnumName
    // would return the first one. There is no None row here, so the text "None" doesn't parse as a
    // currency.
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::CurrencyType> members[] = {
        {::Quill::Whiskerdom::Utils::CurrencyType::Gold, "Gold"},
        {::Quill::Whiskerdom::Utils::CurrencyType::Diamond, "Diamond"},
        {::Quill::Whiskerdom::Utils::CurrencyType::IronKey, "IronKey"},
        {::Quill::Whiskerdom::Utils::CurrencyType::DiamondKey, "DiamondKey"},
        {::Quill::Whiskerdom::Utils::CurrencyType::AdsReward, "AdsReward"},
    };
};
// MainCharacter, Chef and Casher occur again in the CosmeticAbilitiesTarget table. The template
// argument alone selects the table, so the same text gives a value of whichever enumeration the
// caller names.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::CharacterType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.CharacterType";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::CharacterType> members[] = {
        {::Quill::Whiskerdom::Utils::CharacterType::MainCharacter, "MainCharacter"},
        {::Quill::Whiskerdom::Utils::CharacterType::Employee, "Employee"},
        {::Quill::Whiskerdom::Utils::CharacterType::Customer, "Customer"},
        {::Quill::Whiskerdom::Utils::CharacterType::Chef, "Chef"},
        {::Quill::Whiskerdom::Utils::CharacterType::Casher, "Casher"},
    };
};
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::Direction> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.Direction";
    // TopLeft stands before Top, which does no harm because names are compared over their full
    // length. Parsing "top" with case ignored passes over TopLeft, 7 characters against 3, and
    // matches Top.
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::Direction> members[] = {
        {::Quill::Whiskerdom::Utils::Direction::None, "None"},
        {::Quill::Whiskerdom::Utils::Direction::Left, "Left"},
        {::Quill::Whiskerdom::Utils::Direction::Right, "Right"},
        {::Quill::Whiskerdom::Utils::Direction::TopLeft, "TopLeft"},
        {::Quill::Whiskerdom::Utils::Direction::Top, "Top"},
        {::Quill::Whiskerdom::Utils::Direction::TopRight, "TopRight"},
        {::Quill::Whiskerdom::Utils::Direction::BottomLeft, "BottomLeft"},
        {::Quill::Whiskerdom::Utils::Direction::Bottom, "Bottom"},
        {::Quill::Whiskerdom::Utils::Direction::BottomRight, "BottomRight"},
    };
};
// None has a row of its own, so it counts as a defined value: IsDefined returns true for it and
// EnumName gives "None", not the empty view that marks an unknown value.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::CharacterState> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.CharacterState";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::CharacterState> members[] = {
        {::Quill::Whiskerdom::Utils::CharacterState::None, "None"},
        {::Quill::Whiskerdom::Utils::CharacterState::Idle, "Idle"},
        {::Quill::Whiskerdom::Utils::CharacterState::Order, "Order"},
        {::Quill::Whiskerdom::Utils::CharacterState::Work, "Work"},
        {::Quill::Whiskerdom::Utils::CharacterState::Delivery, "Delivery"},
    };
};
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::OrderState> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.OrderState";
    // A value other than these two, for example one produced by parsing a number, gets an empty
    // name and fails IsDefined.
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::OrderState> members[] = {
        {::Quill::Whiskerdom::Utils::OrderState::None, "None"},
        {::Quill::Whiskerdom::Utils::OrderState::InProduction, "InProduction"},
    };
};
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::ProductType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.ProductType";
    // The spelling of the potions varies between HP and Hp, and an exact parse depends on it:
    // "HighHpPotion" is found and "HighHPPotion" is not, unless case is ignored. Keep each name as
    // it stands, since text that already uses it would stop matching.
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::ProductType> members[] = {
        {::Quill::Whiskerdom::Utils::ProductType::None, "None"},
        {::Quill::Whiskerdom::Utils::ProductType::HPPotion, "HPPotion"},
        {::Quill::Whiskerdom::Utils::ProductType::MPPotion, "MPPotion"},
        {::Quill::Whiskerdom::Utils::ProductType::Scroll, "Scroll"},
        {::Quill::Whiskerdom::Utils::ProductType::CurePotion, "CurePotion"},
        {::Quill::Whiskerdom::Utils::ProductType::Glove, "Glove"},
        {::Quill::Whiskerdom::Utils::ProductType::IronSword, "IronSword"},
        {::Quill::Whiskerdom::Utils::ProductType::Shield, "Shield"},
        {::Quill::Whiskerdom::Utils::ProductType::Armor, "Armor"},
        {::Quill::Whiskerdom::Utils::ProductType::MedHPPotion, "MedHPPotion"},
        {::Quill::Whiskerdom::Utils::ProductType::Paper, "Paper"},
        {::Quill::Whiskerdom::Utils::ProductType::HighHpPotion, "HighHpPotion"},
        {::Quill::Whiskerdom::Utils::ProductType::HighMpPotion, "HighMpPotion"},
        {::Quill::Whiskerdom::Utils::ProductType::Blade, "Blade"},
        {::Quill::Whiskerdom::Utils::ProductType::Book, "Book"},
        {::Quill::Whiskerdom::Utils::ProductType::Rune, "Rune"},
        {::Quill::Whiskerdom::Utils::ProductType::StaminaPotion, "StaminaPotion"},
        {::Quill::Whiskerdom::Utils::ProductType::Axe, "Axe"},
        {::Quill::Whiskerdom::Utils::ProductType::Cape, "Cape"},
        {::Quill::Whiskerdom::Utils::ProductType::Helmet, "Helmet"},
        {::Quill::Whiskerdom::Utils::ProductType::HolyWater, "HolyWater"},
        {::Quill::Whiskerdom::Utils::ProductType::Ring, "Ring"},
        {::Quill::Whiskerdom::Utils::ProductType::LuHpPotion, "LuHpPotion"},
        {::Quill::Whiskerdom::Utils::ProductType::LuMpPotion, "LuMpPotion"},
        {::Quill::Whiskerdom::Utils::ProductType::ExpBlade, "ExpBlade"},
        {::Quill::Whiskerdom::Utils::ProductType::ExpShield, "ExpShield"},
        {::Quill::Whiskerdom::Utils::ProductType::RareScroll, "RareScroll"},
        {::Quill::Whiskerdom::Utils::ProductType::ExpBook, "ExpBook"},
        {::Quill::Whiskerdom::Utils::ProductType::RareRune, "RareRune"},
        {::Quill::Whiskerdom::Utils::ProductType::WitchHat, "WitchHat"},
        {::Quill::Whiskerdom::Utils::ProductType::Wand, "Wand"},
        {::Quill::Whiskerdom::Utils::ProductType::Necklace, "Necklace"},
    };
};
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::MerchandiseType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.MerchandiseType";
    // IncreaseTip is the beginning of IncreaseTipRate, yet the two can't be confused, because a
    // match needs the whole name.
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::MerchandiseType> members[] = {
        {::Quill::Whiskerdom::Utils::MerchandiseType::IncreaseTipRate, "IncreaseTipRate"},
        {::Quill::Whiskerdom::Utils::MerchandiseType::IncreaseDiamondRewardRate, "IncreaseDiamondRewardRate"},
        {::Quill::Whiskerdom::Utils::MerchandiseType::IncreaseGoldBuffRate, "IncreaseGoldBuffRate"},
        {::Quill::Whiskerdom::Utils::MerchandiseType::IncreaseGoldOffline, "IncreaseGoldOffline"},
        {::Quill::Whiskerdom::Utils::MerchandiseType::IncreaseTip, "IncreaseTip"},
        {::Quill::Whiskerdom::Utils::MerchandiseType::IncreaseOfflineTime, "IncreaseOfflineTime"},
        {::Quill::Whiskerdom::Utils::MerchandiseType::IncreaseBuffTime, "IncreaseBuffTime"},
        {::Quill::Whiskerdom::Utils::MerchandiseType::IncreaseCustomerSpeed, "IncreaseCustomerSpeed"},
        {::Quill::Whiskerdom::Utils::MerchandiseType::IncreaseGoldReward, "IncreaseGoldReward"},
    };
};
// This table has no None row, and CosmeticConfigData starts with Hat, so IsDefined can't tell a
// type that was never set from a real hat.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::CosmeticType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.CosmeticType";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::CosmeticType> members[] = {
        {::Quill::Whiskerdom::Utils::CosmeticType::Hat, "Hat"},
        {::Quill::Whiskerdom::Utils::CosmeticType::Clothes, "Clothes"},
        {::Quill::Whiskerdom::Utils::CosmeticType::Utensil, "Utensil"},
    };
};
// These names differ from those of CosmeticAttribute even where the subject looks alike:
// IncreaseMainMoveSpeed here, MainCharacterMoveSpeed there. Text from one table doesn't parse as
// the other, so going from an ability to an attribute takes an explicit mapping.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::CosmeticAbilities> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.CosmeticAbilities";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::CosmeticAbilities> members[] = {
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseMainProductionSpeed, "IncreaseMainProductionSpeed"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseCasherProductionSpeed, "IncreaseCasherProductionSpeed"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseEmployeeMoveSpeed, "IncreaseEmployeeMoveSpeed"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseRevenue, "IncreaseRevenue"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseMainMoveSpeed, "IncreaseMainMoveSpeed"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::ReduceShopUpgrade, "ReduceShopUpgrade"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::ReduceItemUpgrade, "ReduceItemUpgrade"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseChefMoveSpeed, "IncreaseChefMoveSpeed"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseEmployeeProductionSpeed, "IncreaseEmployeeProductionSpeed"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseMainPerfectDishRate, "IncreaseMainPerfectDishRate"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseChefProductionSpeed, "IncreaseChefProductionSpeed"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseEmployeePerfectDishRate, "IncreaseEmployeePerfectDishRate"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseMainInstaCompleteDishRate, "IncreaseMainInstaCompleteDishRate"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseExtremelyGenerousTipRate, "IncreaseExtremelyGenerousTipRate"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseCasherMoveSpeed, "IncreaseCasherMoveSpeed"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilities::IncreaseCasherCharge, "IncreaseCasherCharge"},
    };
};
// The staff entry is AllEmployees here but Employee in CharacterType, so converting between the
// two enumerations by name would fail for it.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::CosmeticAbilitiesTarget> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.CosmeticAbilitiesTarget";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::CosmeticAbilitiesTarget> members[] = {
        {::Quill::Whiskerdom::Utils::CosmeticAbilitiesTarget::None, "None"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilitiesTarget::MainCharacter, "MainCharacter"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilitiesTarget::Casher, "Casher"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilitiesTarget::Chef, "Chef"},
        {::Quill::Whiskerdom::Utils::CosmeticAbilitiesTarget::AllEmployees, "AllEmployees"},
    };
};
// Both the configuration records and the owned cosmetics use this enumeration. The row order plays
// no part in comparing rarities; that rests on the values given in the enumeration itself.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::CosmeticRarity> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.CosmeticRarity";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::CosmeticRarity> members[] = {
        {::Quill::Whiskerdom::Utils::CosmeticRarity::Common, "Common"},
        {::Quill::Whiskerdom::Utils::CosmeticRarity::Uncommon, "Uncommon"},
        {::Quill::Whiskerdom::Utils::CosmeticRarity::Rare, "Rare"},
        {::Quill::Whiskerdom::Utils::CosmeticRarity::Epic, "Epic"},
        {::Quill::Whiskerdom::Utils::CosmeticRarity::Legendary, "Legendary"},
        {::Quill::Whiskerdom::Utils::CosmeticRarity::Mystic, "Mystic"},
    };
};
// IncreaseProductCost and IncreaseAllProductCost are separate members one word apart, so a
// mistyped name can silently select the other one instead of failing.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::ShopUpgradeType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.ShopUpgradeType";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::ShopUpgradeType> members[] = {
        {::Quill::Whiskerdom::Utils::ShopUpgradeType::AddCustomer, "AddCustomer"},
        {::Quill::Whiskerdom::Utils::ShopUpgradeType::AddEmployee, "AddEmployee"},
        {::Quill::Whiskerdom::Utils::ShopUpgradeType::AddChef, "AddChef"},
        {::Quill::Whiskerdom::Utils::ShopUpgradeType::AddCasher, "AddCasher"},
        {::Quill::Whiskerdom::Utils::ShopUpgradeType::ReduceProductTime, "ReduceProductTime"},
        {::Quill::Whiskerdom::Utils::ShopUpgradeType::IncreaseProductCost, "IncreaseProductCost"},
        {::Quill::Whiskerdom::Utils::ShopUpgradeType::IncreaseEmployeeSpeed, "IncreaseEmployeeSpeed"},
        {::Quill::Whiskerdom::Utils::ShopUpgradeType::IncreaseChefSpeed, "IncreaseChefSpeed"},
        {::Quill::Whiskerdom::Utils::ShopUpgradeType::IncreaseCasherSpeed, "IncreaseCasherSpeed"},
        {::Quill::Whiskerdom::Utils::ShopUpgradeType::IncreaseAllProductCost, "IncreaseAllProductCost"},
    };
};
// Some names begin with a lower-case x because an identifier can't begin with a digit. An exact
// parse needs that x in lower case: "X2Revenue" matches only when case is ignored.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::RewardType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.RewardType";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::RewardType> members[] = {
        {::Quill::Whiskerdom::Utils::RewardType::OpenWoodenBox, "OpenWoodenBox"},
        {::Quill::Whiskerdom::Utils::RewardType::OpenIronBox, "OpenIronBox"},
        {::Quill::Whiskerdom::Utils::RewardType::OpenDiamondBox, "OpenDiamondBox"},
        {::Quill::Whiskerdom::Utils::RewardType::Diamond, "Diamond"},
        {::Quill::Whiskerdom::Utils::RewardType::IronKey, "IronKey"},
        {::Quill::Whiskerdom::Utils::RewardType::DiamondKey, "DiamondKey"},
        {::Quill::Whiskerdom::Utils::RewardType::Cosmetic, "Cosmetic"},
        {::Quill::Whiskerdom::Utils::RewardType::x2Revenue, "x2Revenue"},
        {::Quill::Whiskerdom::Utils::RewardType::x5Revenue, "x5Revenue"},
        {::Quill::Whiskerdom::Utils::RewardType::x4hRevenue, "x4hRevenue"},
    };
};
// CosmeticBox is the one named item type besides None. Another type needs a row here before its
// name can be parsed.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::StoreItemType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.StoreItemType";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::StoreItemType> members[] = {
        {::Quill::Whiskerdom::Utils::StoreItemType::None, "None"},
        {::Quill::Whiskerdom::Utils::StoreItemType::CosmeticBox, "CosmeticBox"},
    };
};
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::AudioType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.AudioType";
    // MaxValue is an ordinary row: IsDefined accepts it, its name parses, and a loop over
    // EnumMembers reaches it. Code that walks this table and wants to leave it out has to skip it
    // explicitly.
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::AudioType> members[] = {
        {::Quill::Whiskerdom::Utils::AudioType::Background1, "Background1"},
        {::Quill::Whiskerdom::Utils::AudioType::Background2, "Background2"},
        {::Quill::Whiskerdom::Utils::AudioType::Background3, "Background3"},
        {::Quill::Whiskerdom::Utils::AudioType::Background4, "Background4"},
        {::Quill::Whiskerdom::Utils::AudioType::Background5, "Background5"},
        {::Quill::Whiskerdom::Utils::AudioType::Background6, "Background6"},
        {::Quill::Whiskerdom::Utils::AudioType::Background7, "Background7"},
        {::Quill::Whiskerdom::Utils::AudioType::Meow1, "Meow1"},
        {::Quill::Whiskerdom::Utils::AudioType::Meow2, "Meow2"},
        {::Quill::Whiskerdom::Utils::AudioType::Meow3, "Meow3"},
        {::Quill::Whiskerdom::Utils::AudioType::Tap1, "Tap1"},
        {::Quill::Whiskerdom::Utils::AudioType::Tap2, "Tap2"},
        {::Quill::Whiskerdom::Utils::AudioType::UnlockStash, "UnlockStash"},
        {::Quill::Whiskerdom::Utils::AudioType::FinishItem, "FinishItem"},
        {::Quill::Whiskerdom::Utils::AudioType::ButtonClose, "ButtonClose"},
        {::Quill::Whiskerdom::Utils::AudioType::ButtonOpen, "ButtonOpen"},
        {::Quill::Whiskerdom::Utils::AudioType::ButtonLoop, "ButtonLoop"},
        {::Quill::Whiskerdom::Utils::AudioType::GiveItem, "GiveItem"},
        {::Quill::Whiskerdom::Utils::AudioType::Popup, "Popup"},
        {::Quill::Whiskerdom::Utils::AudioType::TakeOrder, "TakeOrder"},
        {::Quill::Whiskerdom::Utils::AudioType::Tip, "Tip"},
        {::Quill::Whiskerdom::Utils::AudioType::MaxValue, "MaxValue"},
    };
};
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::NaviatorPointType> {
    // The spelling Naviator is the same in the type and in this string. Changing it here would
    // break the match with files that use the name as written.
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.NaviatorPointType";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::NaviatorPointType> members[] = {
        {::Quill::Whiskerdom::Utils::NaviatorPointType::None, "None"},
        {::Quill::Whiskerdom::Utils::NaviatorPointType::Start, "Start"},
        {::Quill::Whiskerdom::Utils::NaviatorPointType::End, "End"},
        {::Quill::Whiskerdom::Utils::NaviatorPointType::Order, "Order"},
        {::Quill::Whiskerdom::Utils::NaviatorPointType::Obj, "Obj"},
        {::Quill::Whiskerdom::Utils::NaviatorPointType::Turn, "Turn"},
        {::Quill::Whiskerdom::Utils::NaviatorPointType::Out, "Out"},
        {::Quill::Whiskerdom::Utils::NaviatorPointType::In, "In"},
    };
};
// The names end in Task, so they stay distinct from similar ones elsewhere: "Order" parses as a
// NaviatorPointType or a CharacterState, but not as a TaskType.
template <> struct EnumInfo<::Quill::Whiskerdom::Utils::TaskType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Utils.TaskType";
    static constexpr EnumMember<::Quill::Whiskerdom::Utils::TaskType> members[] = {
        {::Quill::Whiskerdom::Utils::TaskType::None, "None"},
        {::Quill::Whiskerdom::Utils::TaskType::OrderTask, "OrderTask"},
        {::Quill::Whiskerdom::Utils::TaskType::ObjTask, "ObjTask"},
        {::Quill::Whiskerdom::Utils::TaskType::DeliveryTask, "DeliveryTask"},
    };
};
// This type lives in Config, not Utils, and its full name says so. Code that puts a fixed Utils
// prefix before a member type's short name would miss it.
template <> struct EnumInfo<::Quill::Whiskerdom::Config::TutorialType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Config.TutorialType";
    static constexpr EnumMember<::Quill::Whiskerdom::Config::TutorialType> members[] = {
        {::Quill::Whiskerdom::Config::TutorialType::CameraFocus, "CameraFocus"},
        {::Quill::Whiskerdom::Config::TutorialType::ObjectInteraction, "ObjectInteraction"},
        {::Quill::Whiskerdom::Config::TutorialType::UIInteraction, "UIInteraction"},
    };
};
// This is the one table for a type from the Controller namespace; its full name carries that
// namespace too.
template <> struct EnumInfo<::Quill::Whiskerdom::Controller::CharacterWalkType> {
    static constexpr std::string_view fullName = "Quill.Whiskerdom.Controller.CharacterWalkType";
    static constexpr EnumMember<::Quill::Whiskerdom::Controller::CharacterWalkType> members[] = {
        {::Quill::Whiskerdom::Controller::CharacterWalkType::None, "None"},
        {::Quill::Whiskerdom::Controller::CharacterWalkType::NormalWalk, "NormalWalk"},
        {::Quill::Whiskerdom::Controller::CharacterWalkType::CarryFoodWalk, "CarryFoodWalk"},
    };
};
// The enumeration is declared in the global namespace, so its full name has no dots. Code that
// splits full names at the last dot must cope with finding none.
template <> struct EnumInfo<::CosmeticAttribute> {
    static constexpr std::string_view fullName = "CosmeticAttribute";
    static constexpr EnumMember<::CosmeticAttribute> members[] = {
        {::CosmeticAttribute::MainCharacterMoveSpeed, "MainCharacterMoveSpeed"},
        {::CosmeticAttribute::MainCharacterProductionSpeed, "MainCharacterProductionSpeed"},
        {::CosmeticAttribute::MainPerfectDishRate, "MainPerfectDishRate"},
        {::CosmeticAttribute::MainInstaCompleteDishRate, "MainInstaCompleteDishRate"},
        {::CosmeticAttribute::EmployeeMoveSpeed, "EmployeeMoveSpeed"},
        {::CosmeticAttribute::EmployeeProductionSpeed, "EmployeeProductionSpeed"},
        {::CosmeticAttribute::EmployeePerfectDishRate, "EmployeePerfectDishRate"},
        {::CosmeticAttribute::EmployeeCharge, "EmployeeCharge"},
        {::CosmeticAttribute::CasherMoveSpeed, "CasherMoveSpeed"},
        {::CosmeticAttribute::CasherProductionSpeed, "CasherProductionSpeed"},
        {::CosmeticAttribute::CasherPerfectDishRate, "CasherPerfectDishRate"},
        {::CosmeticAttribute::CasherCharge, "CasherCharge"},
        {::CosmeticAttribute::ChefMoveSpeed, "ChefMoveSpeed"},
        {::CosmeticAttribute::ChefProductionSpeed, "ChefProductionSpeed"},
        {::CosmeticAttribute::ChefPerfectDishRate, "ChefPerfectDishRate"},
        {::CosmeticAttribute::UpgradeShopDiscount, "UpgradeShopDiscount"},
        {::CosmeticAttribute::UpgradeItemDiscount, "UpgradeItemDiscount"},
        {::CosmeticAttribute::RevenueFactor, "RevenueFactor"},
        {::CosmeticAttribute::ExtremelyTipRate, "ExtremelyTipRate"},
    };
};

// Returns a view of the static table without copying it, so the span stays valid for the whole
// run. Rows come in table order, which need not be the numeric order.
template <class E> constexpr std::span<const EnumMember<E>> EnumMembers() { return EnumInfo<E>::members; }

// The member's name, or empty for a value no member has.
template <class E> constexpr std::string_view EnumName(E value) {
    // A linear scan is enough for tables of this size and needs no second structure to be kept in
    // step with the rows.
    for (const auto& m : EnumInfo<E>::members)
        if (m.value == value) return m.name;
    // The empty view is the signal for an unknown value, and IsDefined relies on it. A row with an
    // empty name would therefore make its own value look undefined.
    return {};
}

// Useful after ParseEnum, which accepts numbers that no member has. Being constexpr, it can also
// be used in compile-time checks.
template <class E> constexpr bool IsDefined(E value) { return !EnumName(value).empty(); }

// Folds only the letters A to Z, so the result doesn't depend on the locale. Other bytes,
// including those of multi-byte characters, must be identical. Two empty views are equal.
constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The length test comes first because the loop indexes both views with one counter; without
    // it, a shorter b would be read past its end.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // The distance from 'A' is carried over to 'a': 'Q' is 81, 81 - 65 = 16, and 97 + 16 =
        // 113, which is 'q'. The arithmetic is done in int, hence the cast back to char.
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Parses a member name; like .NET's Enum.TryParse it also takes a decimal number.
template <class E> std::optional<E> ParseEnum(std::string_view text, bool ignoreCase) {
    // Names are tried before numbers. The two can't collide, since a C++ identifier never starts
    // with a digit or a sign. With ignoreCase the first row that matches wins, so names that
    // differ only in case would make the later one unreachable.
    for (const auto& m : EnumInfo<E>::members)
        if (ignoreCase ? EqualsIgnoreCase(m.name, text) : m.name == text) return m.value;
    size_t i = 0;
    bool negative = false;
    // The sign is consumed in either case, because i++ runs before the comparison result is
    // stored: "-5" sets negative and "+5" leaves it false, and both go on at the digit.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Covers empty text as well as a lone sign; without this test both would come out of the digit
    // loop as 0.
    if (i == text.size()) return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        // One character that isn't a digit rejects the whole text, so "12a", "1.5" and " 5" all
        // fail. Spaces are not trimmed, and a misspelled member name also ends here.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // The limit is one above the largest int32_t, so that the digits of -2147483648 can pass
        // before the sign is applied. Testing after every digit also keeps v from overflowing: it
        // is at most 2147483648 before the next step, and ten times that plus 9 fits easily in a
        // long long. Leading zeros do no harm, so "007" gives 7.
        if (v > 2147483648LL) return std::nullopt;
    }
    v = negative ? -v : v;
    // Rejects the one value the loop let through for the negative case: "2147483648" without a
    // minus sign stops here, while "-2147483648" is now the smallest int32_t and passes.
    if (v > 2147483647LL) return std::nullopt;
    // The number isn't checked against the table, so "999" succeeds even if no member has that
    // value. A caller that needs a named member has to test the result with IsDefined.
    return static_cast<E>(static_cast<int32_t>(v));
}

}  // namespace Quill::Whiskerdom::Utils
