#pragma once
#include <cstdint>
#include <string>

#include "engine/FieldVisitor.h"

namespace Quill::Whiskerdom::Manager {

// The line of help shown beside the hole of one step; part of the overlay's
// layout, so the words live with the art rather than in the step records.
struct TutorialHint {
    int32_t step = 0;
    std::string text;

    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("step", step);
        v.Field("text", text);
    }
};

}  // namespace Quill::Whiskerdom::Manager
