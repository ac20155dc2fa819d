#include "ads/AdOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/World.h"

namespace Ads {

WK_REGISTER_COMPONENT(AdOverlay)

void AdOverlay::Update() {
    if (closed_) return;
    if (remaining_ < 0) remaining_ = countdownSeconds;
    if (rewarded_) return;
    // Adverts run on real time: pausing the game's clock must not stall them.
    remaining_ -= world().GetTime().UnscaledDeltaTime();
    if (remaining_ > 0) return;
    rewarded_ = true;
    if (onRewardEarned) onRewardEarned();
    if (autoCloseAfterReward) Close();
}

void AdOverlay::Close() {
    if (closed_) return;
    closed_ = true;
    auto closed = std::move(onClosed);
    world().Destroy(&gameObject());
    if (closed) closed();
}

std::string AdOverlay::CountdownText() const {
    if (rewarded_) return "Reward earned";
    float left = remaining_ < 0 ? countdownSeconds : remaining_;
    return fmt::format("Reward in {}", static_cast<int>(std::ceil(left)));
}

}  // namespace Ads
