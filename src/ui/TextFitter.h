#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// Keeps a label's words inside its box whatever number it is given: the text
// shrinks below the size it was laid out with when it would run past the
// box's width, and a leading icon (a coin before a price) stays just before
// the words, the pair centred where the box is.
class TextFitter final : public Engine::Component {
    WK_COMPONENT(TextFitter)
public:
    Engine::GameObject* icon = nullptr;
    float gap = 10;  // between the icon and the words, canvas units

    // Puts a fitter on the text's object (or finds the one there).
    static TextFitter* On(Engine::Text* text, Engine::GameObject* icon = nullptr);
    // Fits the current words now.
    void Fit();
    void LateUpdate() override;

private:
    Engine::Text* text_ = nullptr;
    float size_ = 0;        // the size it was laid out with
    float boxCentre_ = 0;   // where the box stood, before the icon moved it
    float boxWidth_ = 0;    // and how wide it was
    std::string fitted_;
    bool placed_ = false;
};

}  // namespace Quill::Whiskerdom::UI
