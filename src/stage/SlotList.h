#pragma once

#include <memory>
#include <vector>

#include "engine/FieldVisitor.h"

namespace Quill::Whiskerdom::Controller {

// Slots are shared: customers, staff and tasks hold on to the slot they use
// while the stage reorders its own lists, so templates fill lists of shared records.
template <class T>
void VisitSlotList(Engine::FieldVisitor& v, const char* name, std::vector<std::shared_ptr<T>>& list) {
    size_t n = list.size();
    if (!v.BeginList(name, n)) return;
    list.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (!list[i]) list[i] = std::make_shared<T>();
        v.BeginElement(i);
        list[i]->VisitFields(v);
        v.EndElement();
    }
    v.EndList();
}

}  // namespace Quill::Whiskerdom::Controller
