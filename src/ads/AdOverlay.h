#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Ads {

// The full-screen advert: a countdown, then the reward; the close control
// ends it at any time (before the countdown ends: no reward). It draws itself
// on its own canvas above every screen, and its dim takes every tap meant
// for the game below.
class AdOverlay final : public Engine::Component {
    WK_COMPONENT(AdOverlay)
public:
    float countdownSeconds = 5.0f;
    bool autoCloseAfterReward = false;
    std::function<void()> onRewardEarned;
    std::function<void()> onClosed;

    // The look, built on Awake.
    Engine::Text* countdownText = nullptr;
    Engine::Image* countdownFill = nullptr;
    Engine::Button* closeBtn = nullptr;
    // Shown once the reward is earned: a bigger way back to the game.
    Engine::Button* continueBtn = nullptr;
    // Until then, why closing early is a loss.
    Engine::Text* hintText = nullptr;

    void Awake() override;
    void Update() override;
    // The close control.
    void Close();

    float Remaining() const { return remaining_ > 0 ? remaining_ : 0; }
    bool RewardEarned() const { return rewarded_; }
    // What the countdown shows, e.g. "Reward in 3" then "Reward earned".
    std::string CountdownText() const;

private:
    void BuildLook();
    void Refresh();
    float remaining_ = -1;
    bool rewarded_ = false;
    bool closed_ = false;
};

}  // namespace Ads
