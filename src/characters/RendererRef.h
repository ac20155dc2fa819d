/*
 * Binds a template field to an object's renderer of whatever kind, with one callback that resolves
 * an object to its renderer and one that gives the current renderer back as a path.
 */
#pragma once

#include <string>

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"

namespace Quill::Whiskerdom::Controller {

// A template reference to whatever renderer (sprite, text, skeleton) an object carries.
inline void RefRenderer(Engine::FieldVisitor& v, const char* name, Engine::Renderer*& renderer) {
    // Both callbacks keep this address, so the bound field must outlive them.
    Engine::Renderer** slot = &renderer;
    v.Reference(name, "Renderer",
                [slot](Engine::GameObject* g) -> std::string {
                    if (!g) { *slot = nullptr; return {}; }
                    *slot = g->GetComponent<Engine::Renderer>();
                    return *slot ? std::string() : "object '" + g->Path() + "' has no renderer";
                },
                [slot] { return *slot ? Engine::DescribePath(&(*slot)->gameObject()) : std::string(); });
}

}  // namespace Quill::Whiskerdom::Controller
