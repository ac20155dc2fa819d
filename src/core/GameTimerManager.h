#pragma once
#include <cstdint>
#include <functional>

#include "core/SingletonMonoDontDestroy.h"

namespace Quill::Whiskerdom::Manager {

// A one-second tick that follows the wall clock: the daily reset of the free
// chest's openings once the local day of the last opening has ended (the
// game manager also applies it at load), and the free chest's countdown.
class GameTimerManager final : public Utils::SingletonMonoDontDestroy<GameTimerManager> {
    WK_COMPONENT(GameTimerManager)
public:
    void SetNextWoodenChestOpen(std::function<void(int32_t)> nextOpenWoodenChestCooldownAction, std::function<void()> nextOpenWoodenChestAction);

    int64_t CurrentTime() const { return currentTime; }
    int64_t EndOfDay() const { return endOfDay; }
    // Local 23:59:59 of the day that contains unixTime, as Unix seconds.
    static int64_t EndOfLocalDay(const Engine::Clock& clock, int64_t unixTime);

    void Awake() override;
    void OnDestroy() override;

private:
    void Tick();

    int32_t timerID = 0;
    int64_t currentTime = 0;
    int64_t endOfDay = 0;
    std::function<void(int32_t)> nextOpenWoodenChestCooldownAction;
    std::function<void()> nextOpenWoodenChestAction;
};

}  // namespace Quill::Whiskerdom::Manager
