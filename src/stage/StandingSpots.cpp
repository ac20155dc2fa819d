/*
 * Finds a place for a cat to step to when it stands too close to another. Find gathers where the
 * other active staff, the main character and an optional object to avoid are or will end up,
 * leaves the cat alone if its own place is clear, and otherwise scans its navigation graph for the
 * closest plain point that is clear too. Both checks go through Near, and nothing is kept between
 * calls.
 */
#include "stage/StandingSpots.h"

#include <algorithm>
#include <vector>

#include "characters/Employee.h"
#include "characters/MainCharacter.h"
#include "core/GameManager.h"
#include "navigation/MovementOnPath.h"
#include "navigation/PathFindingSystem.h"
#include "navigation/PathNode.h"
#include "stage/DeliverySlot.h"
#include "stage/PointRoadController.h"
#include "stage/StageController.h"

namespace Quill::Whiskerdom::Controller {

namespace {

// Where a cat will be once its walk ends: a walker is judged by its goal.
Engine::Vec3 PlaceOf(const Employee& e) {
    const MovementOnPath* walk = e._GuidingSystem;
    if (walk && walk->IsWalking()) return walk->EndPath()->transform().Position();
    return e.transform().Position();
}

}  // namespace

// Compares squares, so no root is needed, and ignores z. Offsets of 0.5 and 0.6 give 0.61, under
// 0.8 squared (0.64), so those two are near.
bool StandingSpots::Near(Engine::Vec3 a, Engine::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < kRoom * kRoom;
}

bool StandingSpots::Idles(const Employee& e) {
    const MovementOnPath* walk = e._GuidingSystem;
    // A cat with no walker at all counts as standing still.
    return e.gameObject().ActiveInHierarchy() && e.IsFree() && !e._CurrentRestPoint &&
           e.CharacterState == Utils::CharacterState::Idle && !(walk && walk->IsWalking());
}

Engine::GameObject* StandingSpots::Find(const StageController& stage, const Employee& staff, const Engine::GameObject* avoid) {
    std::vector<const Employee*> everyone;
    for (const auto* list : {&stage.currentEmployees, &stage.currentChefs, &stage.currentCashers})
        everyone.insert(everyone.end(), list->begin(), list->end());
    if (auto* gm = Manager::GameManager::Instance(); gm && gm->MainCharacter()) everyone.push_back(gm->MainCharacter());
    std::vector<Engine::Vec3> taken;
    // The cat itself is left out, or its own place would always count as taken.
    for (const Employee* e : everyone)
        if (e != &staff && e->gameObject().ActiveInHierarchy()) taken.push_back(PlaceOf(*e));
    // Counts even when inactive, unlike the staff above.
    if (avoid) taken.push_back(avoid->transform().Position());
    auto isFree = [&](Engine::Vec3 p) {
        return std::none_of(taken.begin(), taken.end(), [&](Engine::Vec3 t) { return Near(p, t); });
    };
    const Engine::Vec3 here = PlaceOf(staff);
    // Null tells the caller to leave the cat where it is, as it does below when there is no graph
    // or no clear point.
    if (isFree(here)) return nullptr;

    // Plain walkway points of the cat's own graph: not a bed, a workstation,
    // a counter place or a hatch, where others come to work.
    const PathFindingSystem* graph = staff._GuidingSystem ? staff._GuidingSystem->GetPathFindingSystem() : nullptr;
    if (!graph) return nullptr;
    auto busyPoint = [&](const Engine::GameObject* o) {
        for (const auto* beds : {&stage._RestPoint, &stage._RestPointCasher})
            for (const PointRoadController* bed : *beds)
                if (bed && &bed->gameObject() == o) return true;
        for (const auto& d : stage.deliverySlots)
            if (d && (d->takePoint == o || d->getPoint == o)) return true;
        return false;
    };
    Engine::GameObject* best = nullptr;
    float bestDistance = 0;
    for (PathNode* node : graph->ListNode()) {
        PointRoadController* point = node ? node->PointRoad() : nullptr;
        if (!point || point->PointType() != Utils::NaviatorPointType::None || busyPoint(&node->gameObject())) continue;
        const Engine::Vec3 p = node->transform().Position();
        if (!isFree(p)) continue;
        const float d = (p - here).SqrLength();
        // The first candidate is taken whatever its distance; on a tie the earlier node stays.
        if (!best || d < bestDistance) best = &node->gameObject(), bestDistance = d;
    }
    return best;
}

}  // namespace Quill::Whiskerdom::Controller
