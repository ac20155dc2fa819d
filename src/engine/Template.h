#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/World.h"

namespace Engine {

class GameObject;

// A template that cannot be loaded; the text names the file, the object path and the field.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Object trees in JSON, instantiated into the scene:
//   { "name": "...", "active": true, "tag": "", "layer": 0,
//     "position": [x, y, z], "rotation": deg, "scale": [x, y, z],
//     "template": "Other/Template",            (optional: start from another template)
//     "components": [ { "type": "TypeName", field: value, ... } ],
//     "children": [ ... ] }
// References are paths of names from the template's root ("Points/Door"; "." is the root).
class Template {
public:
    // The resource path is without extension, e.g. "Stages/Stage1".
    static GameObject* Instantiate(World& world, std::string_view path, GameObject* parent = nullptr);
    static GameObject* InstantiateJson(World& world, const nlohmann::json& node, const std::string& file, GameObject* parent = nullptr);
    static bool Exists(World& world, std::string_view path);
};

// Parsed template files of a world, by resource path.
class TemplateCache final : public System {
public:
    const nlohmann::json& Get(World& world, std::string_view path);
    void Clear() { cache_.clear(); }

private:
    std::map<std::string, nlohmann::json, std::less<>> cache_;
};

}  // namespace Engine
