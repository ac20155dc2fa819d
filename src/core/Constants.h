/*
 * Provides compile-time constants through a class that can't be instantiated, so code reads each
 * value through the class name and no run-time state is involved. The string constants are views
 * of literals, which last as long as the program, so a view can be kept without copying the text.
 * The numeric constants carry explicit types, and arithmetic with them follows those types.
 */
#pragma once

// Named literal values shared by the whole game. Animation names, pool names
// and chest identifiers reach the assets and the configuration as written.

#include <cstdint>
#include <string_view>

namespace Quill::Whiskerdom::Utils {

class Constants {
public:
    // The members are static, so an object of this class would carry no data; deleting the
    // constructor turns an attempt to create one into a compile error.
    Constants() = delete;

    // Character skeleton animations.
    static constexpr std::string_view ANIMNAME_CARRYFOOD_SIDE = "Walk2_Carry_Side";
    static constexpr std::string_view ANIMNAME_CARRYFOOD_FRONT = "Walk2_Carry_Front";
    static constexpr std::string_view ANIMNAME_CARRYFOOD_BACK = "Walk2_Carry_Back";
    static constexpr std::string_view ANIMNAME_COOK_FRONT = "Cook_Front";
    static constexpr std::string_view ANIMNAME_COOK_BACK = "Cook_Back";
    // The side view has no suffix here, unlike the front and back cooking animations, so a name
    // can't be built by appending a direction to a common stem.
    static constexpr std::string_view ANIMNAME_COOK_SIDE = "Cook";
    static constexpr std::string_view ANIMNAME_IDLE_FRONT = "Idle";
    static constexpr std::string_view ANIMNAME_WALK_BACK_SIDE = "Walk2_Back";
    // This is the same text as ANIMNAME_WALK_BACK_SIDE, while the two front walks differ. Code
    // that compares animation names therefore can't tell which of the two back constants was used.
    static constexpr std::string_view ANIMNAME_WALK_BACK_UPDOWN = "Walk2_Back";
    static constexpr std::string_view ANIMNAME_WALK_FRONT_SIDE = "Walk2_Side";
    static constexpr std::string_view ANIMNAME_WALK_FRONT_UPDOWN = "Walk2_Front";
    static constexpr std::string_view ANIMNAME_SLEEP = "Sleep";

    // Object pools; "Coin" and "AddBox" double as the tags a tap looks for.
    static constexpr std::string_view CUSTOMER_POOL_NAME = "Customer";
    static constexpr std::string_view CARGOCUSTOMER_POOL_NAME = "CargoCustomer";
    static constexpr std::string_view MAINCHARACTER_POOL_NAME = "MainCharacter";
    static constexpr std::string_view EMPLOYEE_POOL_NAME = "Employee";
    static constexpr std::string_view CHEF_POOL_NAME = "Chef";
    static constexpr std::string_view CASHER_POOL_NAME = "Casher";
    static constexpr std::string_view PRODUCT_POOL_NAME = "Product";
    static constexpr std::string_view COIN_POOL_NAME = "Coin";
    static constexpr std::string_view ADDBOX_POOL_NAME = "AddBox";

    // Cosmetic chests, matched against a store entry's product_id.
    static constexpr std::string_view WOODEN_BOX_ID = "travel_suitcase";
    static constexpr std::string_view IRON_BOX_ID = "vintage_suitcase";
    static constexpr std::string_view DIAMOND_BOX_ID = "luxury_suitcase";

    // This value is 64 bits wide and the three after it are 32, so handling all four through one
    // std::int32_t variable would narrow the gold type.
    static constexpr std::int64_t GOLD_FIRST = 2;
    static constexpr std::int32_t DIAMOND_FIRST = 0;
    static constexpr std::int32_t IRONKEY_FIRST = 0;
    static constexpr std::int32_t DIAMONDKEY_FIRST = 0;
    static constexpr float SPEED_FACTOR = 0.6f;
    static constexpr std::int32_t DIAMOND_UPGRADE_MERCHANDISE = 20;
    static constexpr std::int32_t DIAMOND_REWARD_UPGRADE_PRODUCT = 2;
    static constexpr std::int32_t MAX_MERCHANDISE_LEVEL = 20;
    static constexpr float DELAY_AVOID_SPAM_BTN = 0.0f;
    static constexpr std::int32_t DIAMOND_COSMETIC_OPEN_EPIC = 5;
    static constexpr std::int32_t WAIT_OPEN_WOODEN_1 = 90;
    static constexpr std::int32_t WAIT_OPEN_WOODEN_2 = 1080;
    static constexpr float TIME_SPAWN_CUSTOMER = 1.0f;
    static constexpr std::int32_t OFFLINE_TIME = 10800;
    static constexpr std::int32_t MIN_CHECK_OFFLINE = 180;
};

}  // namespace Quill::Whiskerdom::Utils
