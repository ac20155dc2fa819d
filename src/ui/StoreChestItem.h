#pragma once

#include <string>
#include <vector>

#include "ui/StoreItemUI.h"

namespace Engine {
class Image;
}

namespace Quill::Whiskerdom::UI {

// A chest of the store. The free wooden chest counts the day's openings and
// waits between them; the iron and diamond chests open with a key of their
// kind, or for diamonds without one.
class StoreChestItem final : public StoreItemUI {
    WK_COMPONENT(StoreChestItem)
public:
    Engine::GameObject* diamondObj = nullptr;  // optional
    Engine::GameObject* keyObj = nullptr;
    // The day's wooden openings in a row, and a highlight on the one to come.
    std::vector<Engine::Image*> currentObjs;
    std::vector<Engine::GameObject*> nextObjs;
    std::string highlightSpr;
    std::string normalSpr;
    Engine::GameObject* normalObj = nullptr;
    Engine::GameObject* waitObj = nullptr;
    Engine::Text* waitTimeText = nullptr;
    Engine::Text* specialText = nullptr;
    // The wooden chest's next opening is paid by watching an advert: say so before the tap.
    Engine::GameObject* adObj = nullptr;
    bool showChestOpen = true;
    bool canOpenBox = true;

    void SetData(const Config::StoreConfigData& data, Callback cb) override;

    // A chest card under parent; chestSprite is the closed chest it shows.
    static StoreChestItem* CreateCard(Engine::GameObject* parent, const std::string& name, const std::string& chestSprite,
                                      const std::string& keySprite, Engine::Vec2 pos);

    // "Open {0} time(s) to reach Tier Epic" filled for the diamond chest's next guaranteed epic.
    static std::string EpicCounterText(int32_t diamondBoxesOpened);

protected:
    void Wire() override;

private:
    // The free chest on its timer: the countdown on a grey button instead of the price.
    void ShowWaiting(bool waiting);
};

}  // namespace Quill::Whiskerdom::UI
