#include "core/GameTimerManager.h"

#include "core/GameManager.h"
#include "core/TimeHelper.h"
#include "ui/UIManager.h"
#include "engine/ComponentRegistry.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(GameTimerManager)

namespace {
constexpr int64_t kDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

int64_t GameTimerManager::EndOfLocalDay(const Engine::Clock& clock, int64_t unixTime) {
    int64_t local = unixTime + clock.UtcOffsetSeconds(unixTime);
    int64_t endLocal = FloorDiv(local, kDay) * kDay + kDay - 1;
    // The offset at the end of the day may differ (a daylight-saving change that day).
    int64_t guess = endLocal - clock.UtcOffsetSeconds(unixTime);
    return endLocal - clock.UtcOffsetSeconds(guess);
}

void GameTimerManager::Awake() {
    endOfDay = EndOfLocalDay(world().GetClock(), world().GetClock().UnixNow());
    timerID = Utils::TimeHelper::SetRepeatTimer([this] { Tick(); }, 1.0f);
}

void GameTimerManager::OnDestroy() {
    SingletonMonoDontDestroy<GameTimerManager>::OnDestroy();
    Utils::TimeHelper::KillTimer(timerID);
}

void GameTimerManager::SetNextWoodenChestOpen(std::function<void(int32_t)> cooldown, std::function<void()> open) {
    nextOpenWoodenChestCooldownAction = std::move(cooldown);
    nextOpenWoodenChestAction = std::move(open);
}

void GameTimerManager::Tick() {
    currentTime = world().GetClock().UnixNow();
    // Never create the game manager from here: no save record, nothing to reset.
    GameManager* gm = world().GetSingleton<GameManager>();
    if (!gm) return;
    Data::GameData& data = gm->GameData();

    int32_t left = static_cast<int32_t>(endOfDay - currentTime);
    if (left < 0) endOfDay = EndOfLocalDay(world().GetClock(), currentTime);
    // Across midnight while running: the day of the last opening has ended.
    if (gm->ResetDailyChestCount())
        if (auto* ui = world().GetSingleton<UIManager>()) ui->RefreshChestSate();

    int32_t chestLeft = static_cast<int32_t>(data.NextTimeOpenWoodenChest - currentTime);
    if (chestLeft <= 0) {
        if (nextOpenWoodenChestAction) nextOpenWoodenChestAction();
    } else if (nextOpenWoodenChestCooldownAction) {
        nextOpenWoodenChestCooldownAction(chestLeft);
    }
}

}  // namespace Quill::Whiskerdom::Manager
