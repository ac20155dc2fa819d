#include "characters/CookToolController.h"

#include "engine/ComponentRegistry.h"

WK_REGISTER_COMPONENT(CookToolController)
