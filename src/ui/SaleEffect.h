#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// What a player sees of a sale: the amount rises from where it was paid and
// a coin flies from there to the gold counter, which gives a little bump as
// it lands. Only looks: the gold was already paid when it starts.
class SaleEffect final : public Engine::Component {
    WK_COMPONENT(SaleEffect)
public:
    // Builds it on the HUD; `counter` is where the coins land.
    static SaleEffect* Create(Engine::GameObject* hud, Engine::GameObject* counter);
    void Play(Engine::Vec3 worldFrom, double amount);
    // Sales on the way now (tests look at them).
    int Running() const;

private:
    struct Piece {
        Engine::GameObject* root = nullptr;
        Engine::Text* amount = nullptr;
        Engine::Image* coin = nullptr;
    };
    Piece& FreePiece();
    std::vector<Piece> pieces_;
    Engine::GameObject* counter_ = nullptr;
    size_t next_ = 0;
};

}  // namespace Quill::Whiskerdom::UI
