#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// What the shop earned while the player was away, up to a time limit;
// collected once, or twice over (x2RevenueBtn: no advert asked).
class OfflineEarningUI final : public Engine::Component {
    WK_COMPONENT(OfflineEarningUI)
public:
    Engine::Button* exitBtn = nullptr;
    Engine::Button* closeBg = nullptr;
    Engine::Button* x2RevenueBtn = nullptr;
    Engine::Text* revenueText = nullptr;
    Engine::Text* timeText = nullptr;
    Engine::Text* limitTextTime = nullptr;
    Engine::Image* progressTime = nullptr;
    Engine::Text* offlineTimeIncreaseText = nullptr;
    Engine::Text* offlineGoldIncreaseText = nullptr;
    double offlineRevenue = 0;

    // Counts the time away since the save's last time and opens the screen.
    // Called again while open (another absence before collecting), the new
    // absence is added to the one shown, under the same limit.
    void Show();
    // Pays the amount (doubled or not), saves and closes; nothing once closed.
    void GetOfflineRevenue(bool isDouble);
    bool IsOpen() const;

    // The seconds counted by the last Show and the limit they were held to.
    std::int32_t CountedSeconds() const { return counted_; }
    std::int32_t LimitSeconds() const { return limit_; }

    void Start() override;

    // Builds the screen, hidden, on the given canvas.
    static OfflineEarningUI* Create(Engine::GameObject* canvas);

private:
    void PlayCat();

    std::int32_t counted_ = 0;
    std::int32_t limit_ = 0;
    Engine::SkeletonGraphic* cat_ = nullptr;
};

}  // namespace Quill::Whiskerdom::UI
