/*
 * Names the integers that saves, configuration and game code share, grouped by the part of the
 * game that uses them. Each enum has a fixed 32-bit underlying type, so a number read from data
 * can be held even when no enumerator names it. A switch over such a value therefore needs a
 * default branch, as GameData::Balance has. Entries that look alike in two enums can carry
 * different numbers, so convert between enums by name and not by cast.
 */
#pragma once

// The shared vocabulary. Every value below is stored as an integer in the save
// file and in the configuration files, so the numbers (gaps included) are part
// of the data format and must never be renumbered.

#include <cstdint>

namespace Quill::Whiskerdom::Utils {

// The first four kinds have a balance in the save: Gold sits in the current stage's record, the
// other three in GameData itself.
enum class CurrencyType : std::int32_t {
    Gold = 0,
    Diamond = 1,
    IronKey = 2,
    DiamondKey = 3,
    // Has no balance. GameData::Balance returns none for it, and a store entry with this cost is
    // paid for by watching an advert.
    AdsReward = 4,
    // 5 is reserved.
};

enum class CharacterType : std::int32_t {
    MainCharacter = 0,
    Employee = 1,
    Customer = 2,
    Chef = 3,
    Casher = 4,
};

// These are plain numbers, not bit flags: Left | Top would be 1 | 4 = 5, which is TopRight and not
// TopLeft.
enum class Direction : std::int32_t {
    None = 0,
    Left = 1,
    Right = 2,
    TopLeft = 3,
    Top = 4,
    TopRight = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

enum class CharacterState : std::int32_t {
    None = 0,
    Idle = 1,
    Order = 2,
    Work = 3,
    Delivery = 4,
};

enum class OrderState : std::int32_t {
    None = 0,
    InProduction = 1,
};

// Related products are not numbered together (HPPotion is 1, MedHPPotion 9, HighHpPotion 11), so a
// range test cannot pick out a family.
enum class ProductType : std::int32_t {
    None = 0,
    HPPotion = 1,
    MPPotion = 2,
    Scroll = 3,
    CurePotion = 4,
    Glove = 5,
    IronSword = 6,
    Shield = 7,
    Armor = 8,
    MedHPPotion = 9,
    Paper = 10,
    HighHpPotion = 11,
    HighMpPotion = 12,
    Blade = 13,
    Book = 14,
    Rune = 15,
    StaminaPotion = 16,
    Axe = 17,
    Cape = 18,
    Helmet = 19,
    HolyWater = 20,
    Ring = 21,
    LuHpPotion = 22,
    LuMpPotion = 23,
    ExpBlade = 24,
    ExpShield = 25,
    RareScroll = 26,
    ExpBook = 27,
    RareRune = 28,
    WitchHat = 29,
    Wand = 30,
    Necklace = 31,
};

enum class MerchandiseType : std::int32_t {
    IncreaseTipRate = 0,
    IncreaseDiamondRewardRate = 1,
    IncreaseGoldBuffRate = 2,
    IncreaseGoldOffline = 3,
    IncreaseTip = 4,
    IncreaseOfflineTime = 5,
    IncreaseBuffTime = 6,
    IncreaseCustomerSpeed = 7,
    IncreaseGoldReward = 8,
};

enum class CosmeticType : std::int32_t {
    Hat = 0,
    Clothes = 1,
    Utensil = 2,
};

enum class CosmeticAbilities : std::int32_t {
    IncreaseMainProductionSpeed = 0,
    IncreaseCasherProductionSpeed = 1,
    IncreaseEmployeeMoveSpeed = 2,
    IncreaseRevenue = 3,
    IncreaseMainMoveSpeed = 4,
    ReduceShopUpgrade = 5,
    ReduceItemUpgrade = 6,
    IncreaseChefMoveSpeed = 7,
    IncreaseEmployeeProductionSpeed = 8,
    IncreaseMainPerfectDishRate = 9,
    IncreaseChefProductionSpeed = 10,
    IncreaseEmployeePerfectDishRate = 11,
    IncreaseMainInstaCompleteDishRate = 12,
    IncreaseExtremelyGenerousTipRate = 13,
    IncreaseCasherMoveSpeed = 14,
    IncreaseCasherCharge = 15,
};

// Not interchangeable with CharacterType: Casher is 2 here and 4 there, although Chef happens to
// be 3 in both.
enum class CosmeticAbilitiesTarget : std::int32_t {
    None = 0,
    MainCharacter = 1,
    Casher = 2,
    Chef = 3,
    AllEmployees = 4,
};

// Ordered lowest to highest; rarities are compared by these numbers.
enum class CosmeticRarity : std::int32_t {
    Common = 0,
    Uncommon = 1,
    Rare = 2,
    // The rarity a diamond box is made to draw from once enough of them have been opened.
    Epic = 3,
    Legendary = 4,
    Mystic = 5,
};

enum class ShopUpgradeType : std::int32_t {
    AddCustomer = 0,
    AddEmployee = 1,
    AddChef = 2,
    AddCasher = 3,
    ReduceProductTime = 4,
    IncreaseProductCost = 5,
    IncreaseEmployeeSpeed = 6,
    IncreaseChefSpeed = 7,
    IncreaseCasherSpeed = 8,
    IncreaseAllProductCost = 9,
};

// Numbered apart from CurrencyType: DiamondKey is 7 here and 3 there, so AddPlayerReward maps each
// kind explicitly. The three boxes draw with rows 0, 1 and 2 of the store's rarity rates.
enum class RewardType : std::int32_t {
    OpenWoodenBox = 0,
    OpenIronBox = 1,
    OpenDiamondBox = 2,
    // 3 and 4 are reserved.
    Diamond = 5,
    IronKey = 6,
    DiamondKey = 7,
    Cosmetic = 8,
    // For this kind and x5Revenue the reward's value is a duration in seconds, and the kind itself
    // identifies the running buff in the save.
    x2Revenue = 9,
    x5Revenue = 10,
    x4hRevenue = 11,
};

enum class StoreItemType : std::int32_t {
    None = 0,
    // Only entries of this type may be opened with a key or follow the wooden chest's daily rules
    // in BuyStoreItem.
    CosmeticBox = 1,
    // 2 to 8 are reserved; such entries are treated as plain store entries.
};

enum class AudioType : std::int32_t {
    Background1 = 0,
    Background2 = 1,
    Background3 = 2,
    Background4 = 3,
    Background5 = 4,
    Background6 = 5,
    Background7 = 6,
    Meow1 = 7,
    Meow2 = 8,
    Meow3 = 9,
    Tap1 = 10,
    Tap2 = 11,
    UnlockStash = 12,
    FinishItem = 13,
    ButtonClose = 14,
    ButtonOpen = 15,
    ButtonLoop = 16,
    GiveItem = 17,
    Popup = 18,
    TakeOrder = 19,
    Tip = 20,
    MaxValue = 255,  // no track
};

enum class NaviatorPointType : std::int32_t {
    None = 0,
    Start = 1,
    End = 2,
    Order = 3,
    Obj = 4,
    Turn = 5,
    Out = 6,
    In = 7,
};

enum class TaskType : std::int32_t {
    None = 0,
    OrderTask = 1,
    ObjTask = 2,
    DeliveryTask = 3,
};

}  // namespace Quill::Whiskerdom::Utils

namespace Quill::Whiskerdom::Config {

enum class TutorialType : std::int32_t {
    CameraFocus = 0,
    ObjectInteraction = 1,
    UIInteraction = 2,
};

}  // namespace Quill::Whiskerdom::Config

namespace Quill::Whiskerdom::Controller {

enum class CharacterWalkType : std::int32_t {
    None = 0,
    NormalWalk = 1,
    CarryFoodWalk = 2,
};

}  // namespace Quill::Whiskerdom::Controller

// The effective cosmetic bonuses; deliberately outside the game's namespaces
// because the stage and the cosmetic screens both name it unqualified.
enum class CosmeticAttribute : std::int32_t {
    // Numbered apart from CosmeticAbilities: the main character's move speed is 0 here and 4
    // there, and revenue is 17 here and 3 there.
    MainCharacterMoveSpeed = 0,
    MainCharacterProductionSpeed = 1,
    MainPerfectDishRate = 2,
    MainInstaCompleteDishRate = 3,
    EmployeeMoveSpeed = 4,
    EmployeeProductionSpeed = 5,
    EmployeePerfectDishRate = 6,
    EmployeeCharge = 7,
    CasherMoveSpeed = 8,
    CasherProductionSpeed = 9,
    CasherPerfectDishRate = 10,
    CasherCharge = 11,
    ChefMoveSpeed = 12,
    ChefProductionSpeed = 13,
    ChefPerfectDishRate = 14,
    UpgradeShopDiscount = 15,
    UpgradeItemDiscount = 16,
    RevenueFactor = 17,
    ExtremelyTipRate = 18,
};
