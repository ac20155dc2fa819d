/*
 * Shows a sale as a rising amount and a coin that flies to the gold counter. Create builds a fixed
 * pool of hidden pieces, and Play takes one, resets it and starts its tweens. The last step of the
 * coin's flight deactivates the piece's root, and that active flag is the only record of whether a
 * piece is in use: FreePiece and Running both read it.
 */
#include "ui/SaleEffect.h"

#include "audio/GameAudioManager.h"
#include "core/GameUtilities.h"
#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UILayout.h"

namespace Quill::Whiskerdom::UI {

using namespace UILayout;

WK_REGISTER_COMPONENT(SaleEffect)

namespace {
// Enough for a busy shop; more sales at once reuse the oldest.
constexpr size_t kPieces = 10;
constexpr float kRise = 0.7f, kFly = 0.55f;
}  // namespace

SaleEffect* SaleEffect::Create(Engine::GameObject* hud, Engine::GameObject* counter) {
    Engine::GameObject* layer = &Fill(hud, "SaleEffect")->gameObject();
    auto* effect = layer->AddComponent<SaleEffect>();
    effect->counter_ = counter;
    for (size_t i = 0; i < kPieces; ++i) {
        Piece p;
        p.root = &Rect(layer, "Sale" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10})->gameObject();
        p.amount = Txt(p.root, "Amount", "", 60, {0, 40}, {400, 80}, "#2f7a1f");
        p.coin = Img(p.root, "Coin", "Sprites/UI/IconGold", {}, {64, 64});
        // A coin in flight must not catch taps meant for the buttons beneath it.
        p.coin->raycastTarget = false;
        p.root->SetActive(false);
        effect->pieces_.push_back(p);
    }
    return effect;
}

// next_ advances only when no piece is free, and the modulo wraps it: with ten pieces, values 0 to
// 9 give each piece once and 10 gives the first again. The pool must not be empty here, which Play
// checks beforehand.
SaleEffect::Piece& SaleEffect::FreePiece() {
    for (Piece& p : pieces_)
        if (!p.root->ActiveSelf()) return p;
    // All busy: taken in turn, the one reused has flown furthest.
    return pieces_[next_++ % pieces_.size()];
}

int SaleEffect::Running() const {
    int n = 0;
    for (const Piece& p : pieces_) n += p.root->ActiveSelf() ? 1 : 0;
    return n;
}

void SaleEffect::Play(Engine::Vec3 worldFrom, double amount) {
    // Drawn only where someone sees it.
    if (world().GetBackend().IsHeadless() || pieces_.empty() || !counter_) return;
    Engine::Camera* cam = Engine::Camera::Main(world());
    if (!cam) return;
    Piece& p = FreePiece();
    auto& tweens = Engine::Tweens::Of(world());
    // A reused piece can still have tweens running on its transforms and on its graphics, so all
    // four targets are cleared. Otherwise an old coin's flight would go on pulling at the new one,
    // and its ending would hide the root too early.
    for (const void* target : {static_cast<const void*>(&p.amount->transform()), static_cast<const void*>(&p.coin->transform()),
                               static_cast<const void*>(p.amount), static_cast<const void*>(p.coin)})
        tweens.Kill(target);
    const Engine::Vec2 at = cam->WorldToScreenPoint(worldFrom.xy());
    p.root->transform().SetPosition({at.x, at.y, 0});
    p.root->SetActive(true);
    Utils::GameUtilities::SetText(p.amount, "+" + Utils::GameUtilities::ConvertGold(amount));
    // An earlier run leaves the piece moved, faded or shrunk, so position, scale and opacity are
    // all put back before the new tweens start from them.
    p.amount->color.a = 1;
    p.amount->transform().SetLocalPosition({0, 40, 0});
    p.coin->transform().SetLocalPosition({});
    p.coin->transform().SetLocalScale({1, 1, 1});
    p.coin->color.a = 1;
    // The amount floats up and fades where the sale was.
    const float up = 120;
    tweens.MoveLocal(p.amount->transform(), {0, 40 + up, 0}, kRise + kFly).SetEase(Engine::Ease::OutCubic);
    tweens.Fade(*p.amount, 0, 0.4f).SetDelay(kRise + kFly - 0.4f);
    // The coin hops, then flies to the counter and bumps it.
    Engine::GameObject* root = p.root;
    Engine::Image* coin = p.coin;
    Engine::GameObject* counter = counter_;
    // The hop takes 0.7 * 0.4 = 0.28 seconds and the flight 0.55, so the piece is free again about
    // 0.83 seconds after Play.
    tweens.MoveLocal(coin->transform(), {0, 60, 0}, kRise * 0.4f).SetEase(Engine::Ease::OutQuad).OnComplete([&tweens, root, coin, counter] {
        // The counter's position is read when the hop ends, not when the sale starts, so the coin
        // heads for where the counter is by then.
        const Engine::Vec3 to = counter->transform().Position();
        tweens.Move(coin->transform(), {to.x, to.y, 0}, kFly).SetEase(Engine::Ease::InQuad).OnComplete([&tweens, root, counter] {
            Manager::GameAudioManager::Play(Utils::AudioType::Tip);
            // Coins may land less than 0.18 seconds apart. The running bump is stopped and the
            // scale set to a fixed 1.2, so bumps neither compete nor add up.
            tweens.Kill(&counter->transform());
            counter->transform().SetLocalScale({1.2f, 1.2f, 1});
            tweens.Scale(counter->transform(), 1.0f, 0.18f).SetEase(Engine::Ease::OutQuad);
            root->SetActive(false);
        });
        tweens.Scale(coin->transform(), 0.7f, kFly);
    });
}

}  // namespace Quill::Whiskerdom::UI
