#pragma once
#include <memory>

namespace Engine {

// Base of everything that can be destroyed while others still point at it.
// Weak<T> turns into null once its target is gone.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { if (life_) *life_ = false; }

    const std::shared_ptr<bool>& LifeToken() const {
        if (!life_) life_ = std::make_shared<bool>(true);
        return life_;
    }

private:
    mutable std::shared_ptr<bool> life_;
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) : ptr_(p), life_(p ? p->LifeToken() : nullptr) {}
    T* Get() const { return life_ && *life_ ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> life_;
};

}  // namespace Engine
