#pragma once
#include <string>

#include "engine/FieldVisitor.h"
#include "engine/Template.h"

namespace Engine::UIFields {

// An enumeration authored as its number; a number outside 0..count-1 fails
// the template with the allowed values.
template <class E>
void Enum(FieldVisitor& v, const char* name, E& e, int count, const char* allowed) {
    int32_t n = static_cast<int32_t>(e);
    v.Field(name, n);
    if (n < 0 || n >= count) throw TemplateError(std::string("field '") + name + "': expected " + allowed + ", got " + std::to_string(n));
    e = static_cast<E>(n);
}

}  // namespace Engine::UIFields
