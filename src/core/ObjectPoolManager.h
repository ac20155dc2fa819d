#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ObjectPool.h"
#include "core/SingletonMonoDontDestroy.h"

namespace Quill::Whiskerdom::Manager {

// Named pools of characters, products, coins and add-boxes, lent to the stage
// and recycled instead of destroyed.
class ObjectPoolManager final : public Utils::SingletonMonoDontDestroy<ObjectPoolManager> {
    WK_COMPONENT(ObjectPoolManager)
public:
    std::vector<ObjectPool> pools;

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("pools", pools); }
    void Start() override;

    // A member of the pool, active and under parent (the pool's holder when
    // parent is null); null for an unknown pool.
    Engine::GameObject* GetObjectFromPool(std::string_view poolName, Engine::GameObject* parent = nullptr);
    void ReturnObject(Engine::GameObject* obj, std::string_view poolName);
    // Every member of every pool back under its holder, inactive.
    void ReturnAllObjects();

private:
    ObjectPool* FindPool(std::string_view poolName);
    Engine::GameObject* FindHolder(std::string_view poolName) const;
};

}  // namespace Quill::Whiskerdom::Manager
