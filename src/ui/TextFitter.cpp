/*
 * Shrinks a label's font until its words fit the width recorded when the fitter was attached, and
 * lines them up with an optional icon. On records the font size, box centre and box width and then
 * runs Fit; LateUpdate runs Fit again when the text differs from the last one fitted. Each fit
 * starts from those records rather than from the previous result, so a label can grow back after
 * shrinking.
 */
#include "ui/TextFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quill::Whiskerdom::UI {

WK_REGISTER_COMPONENT(TextFitter)

TextFitter* TextFitter::On(Engine::Text* text, Engine::GameObject* icon) {
    if (!text) return nullptr;
    auto* fitter = text->GetComponent<TextFitter>();
    if (!fitter) fitter = text->gameObject().AddComponent<TextFitter>();
    fitter->text_ = text;
    fitter->size_ = text->FontSize();
    fitter->icon = icon;
    if (auto* r = text->GetComponent<Engine::RectTransform>()) {
        fitter->boxCentre_ = r->AnchoredPosition().x;
        fitter->boxWidth_ = r->GetRect().w;
    }
    fitter->placed_ = true;
    fitter->Fit();
    return fitter;
}

void TextFitter::Fit() {
    if (!text_) return;
    auto* rect = text_->GetComponent<Engine::RectTransform>();
    if (!rect) return;
    fitted_ = text_->GetText();
    Engine::RectTransform* iconRect = icon ? icon->GetComponent<Engine::RectTransform>() : nullptr;
    const float iconWidth = iconRect && icon->ActiveSelf() ? iconRect->GetRect().w : 0;
    const float lead = iconWidth > 0 ? iconWidth + gap : 0;
    const float box = boxWidth_ - lead;
    // Measuring must happen at the full size. With size 44, words 200 wide and 124 free beside the
    // icon, the font becomes floor(44 × 124 / 200) = 27.
    text_->SetFontSize(size_);
    const float natural = text_->PreferredWidth();
    if (natural > box && natural > 0 && box > 0) text_->SetFontSize(std::floor(size_ * box / natural));
    if (!iconRect || iconWidth <= 0) return;
    // The icon, then the words: centred together on where the box was.
    const float words = std::min(natural * text_->FontSize() / size_, box);
    const float left = boxCentre_ - (lead + words) / 2;
    // The words' own box, inside the one they were given.
    const Engine::Vec2 at = rect->AnchoredPosition();
    // Size delta excludes the span between the anchors, so it is changed by the difference between
    // wanted and present width, not set to the width itself.
    rect->SetSizeDelta({rect->SizeDelta().x + std::ceil(words + 6) - rect->GetRect().w, rect->SizeDelta().y});
    rect->SetAnchoredPosition({left + lead + words / 2, at.y});
    const Engine::Vec2 iconAt = iconRect->AnchoredPosition();
    iconRect->SetAnchoredPosition({left + iconWidth / 2, iconAt.y});
}

void TextFitter::LateUpdate() {
    if (placed_ && text_ && text_->GetText() != fitted_) Fit();
}

}  // namespace Quill::Whiskerdom::UI
