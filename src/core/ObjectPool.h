#pragma once

#include <string>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Quill::Whiskerdom::Manager {

// One named pool of reusable objects, described in the pool manager's template.
struct ObjectPool {
    std::string poolName;  // also the name of the pool's holder object
    std::string prefab;    // template a new member is made from
    // Every member ever made for this pool, active or not. Weak: a member
    // destroyed along with a foreign parent simply drops out.
    std::vector<Engine::Weak<Engine::GameObject>> poolList;

    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("poolName", poolName);
        v.Field("prefab", prefab);
    }
};

}  // namespace Quill::Whiskerdom::Manager
