/*
 * Flies a currency icon from a scene object to the diamond counter in half a second, then hides it
 * and runs the caller's callback.
 */
#include "ui/PopCurrency.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

WK_REGISTER_COMPONENT(PopCurrency)

void PopCurrency::Awake() {
    if (Engine::GameObject* cam = world().Find("Main Camera")) cameraMain = cam->GetComponent<Engine::Camera>();
}

void PopCurrency::Show(Engine::GameObject* from, Quill::Whiskerdom::Utils::CurrencyType, std::function<void()> onComplete) {
    fromPos = from;
    OnComplete = std::move(onComplete);
    // Both currencies fly to the diamond counter; only diamonds are ever sent.
    target = iconDiamond ? &iconDiamond->gameObject() : nullptr;
    if (iconCurrency && iconDiamond) iconCurrency->sprite = iconDiamond->sprite;
    // Switching on an inactive object leads to OnEnable by itself; an object that is already
    // active needs the direct call, or a second Show during a flight would not restart it.
    if (gameObject().ActiveSelf()) OnEnable();
    else gameObject().SetActive(true);
}

void PopCurrency::OnEnable() {
    if (!cameraMain) Awake();
    if (!fromPos || !target) return;
    if (cameraMain) {
        const Engine::Vec2 screen = cameraMain->WorldToScreenPoint(fromPos->transform().Position().xy());
        transform().SetPosition({screen.x, screen.y, 0});
    }
    const Engine::Vec3 to = target->transform().Position();
    auto& tweens = Engine::Tweens::Of(world());
    tweens.Kill(&transform());
    tweens.Move(transform(), {to.x, to.y, transform().Position().z}, 0.5f).SetEase(Engine::Ease::InQuad).OnComplete([this] {
        gameObject().SetActive(false);
        // The callback is moved into a local before it runs, so it may call Show again and store a
        // new one without disturbing the one being executed.
        if (auto done = std::move(OnComplete)) done();
    });
}
