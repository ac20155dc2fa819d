#pragma once

#include "engine/Component.h"

namespace Quill::Whiskerdom::Controller {

// Marks an object that the tutorial steps point at; it carries no state.
class TutorialController final : public Engine::Component {
    WK_COMPONENT(TutorialController)
};

}  // namespace Quill::Whiskerdom::Controller
