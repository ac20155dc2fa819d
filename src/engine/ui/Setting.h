#pragma once

#include <utility>

namespace Engine {

// Stores a setting; true when its value changed, so the caller lays out again
// only then.
template <class T>
bool ChangeSetting(T& setting, T value) {
    if (setting == value) return false;
    setting = std::move(value);
    return true;
}

}  // namespace Engine
