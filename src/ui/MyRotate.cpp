/*
 * Each update subtracts speed times the frame's time, so speed 90 makes a quarter turn per second.
 */
#include "ui/MyRotate.h"

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/World.h"

WK_REGISTER_COMPONENT(MyRotate)

void MyRotate::Update() {
    transform().SetLocalRotation(transform().LocalRotation() - world().GetTime().DeltaTime() * speed);
}
