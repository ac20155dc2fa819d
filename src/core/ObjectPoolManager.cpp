/*
 * Lends out pooled game objects, reusing an inactive member before instantiating another from the
 * pool's template. The active flag alone marks a member as free, so one deactivated by other means
 * can be lent again. Start must have created the holders before members can be parked under them.
 */
#include "core/ObjectPoolManager.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"

namespace Quill::Whiskerdom::Manager {

WK_REGISTER_COMPONENT(ObjectPoolManager)

void ObjectPoolManager::Start() {
    for (const ObjectPool& pool : pools) world().CreateObject(pool.poolName, &gameObject());
}

ObjectPool* ObjectPoolManager::FindPool(std::string_view poolName) {
    auto it = std::find_if(pools.begin(), pools.end(), [&](const ObjectPool& p) { return p.poolName == poolName; });
    return it == pools.end() ? nullptr : &*it;
}

Engine::GameObject* ObjectPoolManager::FindHolder(std::string_view poolName) const {
    if (gameObject().Name() == poolName) return &gameObject();
    // Holders are the manager's own children; a deep search would find a
    // member of the same name (a carried "Product") before its holder.
    for (size_t i = 0; i < gameObject().ChildCount(); ++i)
        if (Engine::GameObject* c = gameObject().Child(i); c->Name() == poolName) return c;
    return nullptr;
}

Engine::GameObject* ObjectPoolManager::GetObjectFromPool(std::string_view poolName, Engine::GameObject* parent) {
    ObjectPool* pool = FindPool(poolName);
    if (!pool) {
        world().GetLog().Error("Pool name invalid " + std::string(poolName));
        return nullptr;
    }
    if (!parent) parent = FindHolder(poolName);

    // Dropping dead entries first lets the loop below use each weak reference without a null
    // check.
    std::erase_if(pool->poolList, [](const Engine::Weak<Engine::GameObject>& m) { return !m.Get() || m.Get()->IsDestroyed(); });
    for (auto& weak : pool->poolList) {
        Engine::GameObject* member = weak.Get();
        if (member->ActiveSelf()) continue;
        // Moved while still inactive, so that it becomes active in its new place.
        member->SetParent(parent);
        member->SetActive(true);
        return member;
    }

    if (!Engine::Template::Exists(world(), pool->prefab)) {
        world().GetLog().Error("Pool " + pool->poolName + ": member template '" + pool->prefab + "' not found");
        return nullptr;
    }
    // Made under its parent so its activation logic sees where it lives.
    Engine::GameObject* member = Engine::Template::Instantiate(world(), pool->prefab, parent);
    // Members stay listed while on loan, which is how ReturnAllObjects reaches them.
    pool->poolList.emplace_back(member);
    member->SetActive(true);
    return member;
}

// The pool name only selects the holder: if none matches, the object is still deactivated but
// keeps its current parent.
void ObjectPoolManager::ReturnObject(Engine::GameObject* obj, std::string_view poolName) {
    if (!obj || obj->IsDestroyed()) return;
    obj->SetActive(false);
    if (Engine::GameObject* holder = FindHolder(poolName)) obj->SetParent(holder);
}

// Lists may hold dead entries here, since pruning happens only on lending; ReturnObject ignores
// them.
void ObjectPoolManager::ReturnAllObjects() {
    for (ObjectPool& pool : pools)
        for (auto& weak : pool.poolList) ReturnObject(weak.Get(), pool.poolName);
}

}  // namespace Quill::Whiskerdom::Manager
