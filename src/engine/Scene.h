#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace Engine {

class GameObject;

// A named set of root objects. The world has one loaded scene plus the
// scene of objects that survive scene changes.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    size_t RootCount() const { return roots_.size(); }
    GameObject* Root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }

private:
    friend class World;
    friend class GameObject;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Engine
