/*
 * Switches a component on and off and keeps the routines it owns. Routines start only while the
 * component is live, and their tasks are held here so that StopAllRoutines and the destructor can
 * cancel them.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Engine {

Component::~Component() {
    for (auto& t : routines_) RoutineScheduler::Cancel(*t);
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->world().TouchHierarchy();
    if (!owner_ || !owner_->ActiveInHierarchy() || destroyed_) return;
    if (enabled) {
        // The flag is set first so that Awake cannot run twice. Awake may itself change the
        // enabled state, hence the fresh check after it.
        if (!awoken_) { awoken_ = true; Awake(); }
        if (enabled_ && !live_) owner_->world().GoLive(this);
    } else if (live_) {
        owner_->world().GoDormant(this);
    }
}

bool Component::IsActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    // Like the engines it imitates: a routine cannot start on an inactive component.
    if (!live_) return {};
    std::erase_if(routines_, [](auto& t) { return t->done || t->cancelled; });
    World* previous = World::Current();
    // The routine starts with its owner's world current, and a different previous world is put
    // back afterwards.
    owner_->world().MakeCurrent();
    RoutineHandle h = owner_->world().Routines().Start(std::move(routine), this);
    if (previous && previous != &owner_->world()) previous->MakeCurrent();
    if (h.IsRunning()) routines_.push_back(h.Task());
    return h;
}

void Component::StopAllRoutines() {
    // Moved out first, so the loop does not depend on routines_ while tasks are cancelled.
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& t : list) RoutineScheduler::Cancel(*t);
}

}  // namespace Engine
