#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace Ads {

// The full-screen advert: a countdown, then the reward; the close control
// ends it at any time (before the countdown ends: no reward).
class AdOverlay final : public Engine::Component {
    WK_COMPONENT(AdOverlay)
public:
    float countdownSeconds = 5.0f;
    bool autoCloseAfterReward = false;
    std::function<void()> onRewardEarned;
    std::function<void()> onClosed;

    void Update() override;
    // The close control.
    void Close();

    float Remaining() const { return remaining_ > 0 ? remaining_ : 0; }
    bool RewardEarned() const { return rewarded_; }
    // What the countdown shows, e.g. "Reward in 3" then "Reward earned".
    std::string CountdownText() const;

private:
    float remaining_ = -1;
    bool rewarded_ = false;
    bool closed_ = false;
};

}  // namespace Ads
