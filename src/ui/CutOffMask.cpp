#include "ui/CutOffMask.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"

WK_REGISTER_COMPONENT(CutOffMask)

void CutOffMask::Awake() {
    // Our draw lists cut by mask rectangles, which is what the stencil
    // comparison "not equal" amounts to.
    if (auto* image = GetComponent<Engine::Image>()) image->cutOut = true;
}
