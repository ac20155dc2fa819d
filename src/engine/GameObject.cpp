/*
 * Implements the object tree: ownership, active state, component start-up and lookup by name. A
 * parent's children_ or a scene's roots_ holds the owning pointer, while parent_ and scene_ point
 * back and must be kept in step with it. Changes to the tree tell the world through TouchHierarchy
 * and the transform through Notify. RefreshActive works out whether an object is active and leaves
 * the switch to the world.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components, so nothing sees a half-gone parent.
    children_.clear();
    components_.clear();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    if (destroyed_) throw std::logic_error("AddComponent on destroyed object " + Path());
    c->owner_ = this;
    Component* raw = c.get();
    world_.TouchHierarchy();
    components_.push_back(std::move(c));
    // Runs even on an inactive object, whereas Awake below needs an active one. The owner is set
    // and the component is in the list by now, so the hook can use both.
    raw->OnAttach();
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        // Checked again because Awake may have disabled or destroyed the component or switched the
        // object off.
        if (raw->enabled_ && activeInHierarchy_ && !raw->destroyed_) world_.GoLive(raw);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.TouchHierarchy();
    RefreshActive();
    transform_.Notify(TransformChange::Listed);
}

void GameObject::RefreshActive() {
    // An object set active under an inactive parent stays inactive, and so does one that is in no
    // scene.
    bool shouldBe = activeSelf_ && scene_ != nullptr && !destroyed_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (parent_ && !scene_) shouldBe = false;
    if (shouldBe == activeInHierarchy_) return;
    if (shouldBe) world_.Activate(this);
    else world_.Deactivate(this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    world_.TouchHierarchy();
    // Starts at the new parent itself, so making an object its own parent is caught too. It runs
    // before anything is detached, so a throw leaves the tree as it was.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("SetParent would make a cycle: " + Path());
    // Must be read while the old parent still applies; the same numbers are set again under the
    // new one.
    Vec3 worldPos = transform_.Position();
    float worldRot = transform_.Rotation();
    transform_.Notify(TransformChange::Listed);  // leaving the old parent's list
    // From here until the push_back below, self is the sole owner of this object.
    std::unique_ptr<GameObject> self = DetachFromParent();
    // A null parent makes the object a root of the active scene, which need not be the scene it
    // came from.
    Scene* newScene = parent ? parent->scene_ : world_.activeScene_.get();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        newScene->roots_.push_back(std::move(self));
    }
    // Scene pointer follows the new root for the whole subtree.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = newScene;
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    // Only position and rotation are kept; the local scale stays, so the size seen may change
    // under a scaled parent.
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    }
    // Needs the new parent_ and scene_, as both decide the active state.
    RefreshActive();
    transform_.Notify(TransformChange::Listed);
}

// Hands ownership to the caller but leaves parent_ and scene_ as they were; the caller must update
// them. Null means that no list held the object.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto take = [this](std::vector<std::unique_ptr<GameObject>>& list) -> std::unique_ptr<GameObject> {
        auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        if (it == list.end()) return nullptr;
        std::unique_ptr<GameObject> self = std::move(*it);
        list.erase(it);
        return self;
    };
    if (parent_) return take(parent_->children_);
    if (scene_) return take(scene_->roots_);
    return nullptr;
}

int GameObject::SiblingIndex() const {
    // Without a parent the scene's list is used, so a root must be in a scene.
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = SiblingIndex();
    if (cur < 0) return;
    world_.TouchHierarchy();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == cur) return;
    auto self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    // The index counts after the removal: in A B C D, moving A to 2 gives B C A D.
    list.insert(list.begin() + index, std::move(self));
    transform_.Notify(TransformChange::Listed);
}

// Each name is matched against direct children only, and the first match wins without going back
// to later namesakes. For "a/b" cur moves to child a, then to its child b. An empty path gives
// null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part) { next = ch.get(); break; }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

GameObject* GameObject::FindDeep(std::string_view name) const {
    for (auto& ch : children_) {
        if (ch->name_ == name) return ch.get();
        if (GameObject* g = ch->FindDeep(name)) return g;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
    return p;
}

}  // namespace Engine
