/*
 * Registers the tutorial marker component with the engine's component registry.
 */
#include "tutorial/TutorialController.h"

#include "engine/ComponentRegistry.h"

namespace Quill::Whiskerdom::Controller {

WK_REGISTER_COMPONENT(TutorialController)

}  // namespace Quill::Whiskerdom::Controller
