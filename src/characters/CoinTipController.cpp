/*
 * Keeps a tip amount and its picture in step: setting the total stores it and rewrites the text
 * through SetValue. The collect effect and the drawing order over a surface are applied on
 * request. Any of the scene references may be null, and the part that needs it is then skipped.
 */
#include "characters/CoinTipController.h"

#include "audio/GameAudioManager.h"
#include "core/GameUtilities.h"
#include "characters/RendererRef.h"
#include "engine/ComponentRegistry.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"

namespace Quill::Whiskerdom::Controller {

WK_REGISTER_COMPONENT(CoinTipController)

void CoinTipController::VisitFields(Engine::FieldVisitor& v) {
    v.Ref("tipText", tipText);
    Quill::Whiskerdom::Controller::RefRenderer(v, "_MainRender", _MainRender);
    Quill::Whiskerdom::Controller::RefRenderer(v, "_Shadow", _Shadow);
}

void CoinTipController::SetValue() {
    if (tipText) tipText->SetText(Utils::GameUtilities::ConvertGold(static_cast<double>(tipTotal)));
}

bool CoinTipController::PlayFx() {
    // Without an effect the sound is skipped too, and the caller learns from the result that
    // nothing played.
    if (!_CoinCollectFx) return false;
    if (auto* audio = Manager::GameAudioManager::Instance()) audio->PlaySound(Utils::AudioType::Tip);
    _CoinCollectFx->gameObject().SetActive(true);
    _CoinCollectFx->Play();
    return true;
}

void CoinTipController::SetShadowOverLap(const Engine::Renderer* surface) {
    if (!surface) return;
    if (_Shadow) {
        _Shadow->sortingLayer = surface->sortingLayer;
        // For a surface at order 10 the shadow takes 11 and the coins 12, so the shadow stays
        // between the two.
        _Shadow->sortingOrder = surface->sortingOrder + 1;
    }
    if (_MainRender) {
        _MainRender->sortingLayer = surface->sortingLayer;
        _MainRender->sortingOrder = surface->sortingOrder + 2;
    }
    // The amount keeps its own layer over the cats and their bubbles: a
    // customer standing by its pile must not hide what it is worth.
}

}  // namespace Quill::Whiskerdom::Controller
