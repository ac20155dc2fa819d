#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class GameObject;
class Component;

// One description of a class's template fields, walked by the template
// reader, the checker and the debug dump alike.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int32_t& v) = 0;
    virtual void Field(const char* name, int64_t& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;

    // Lists: the visitor sets or reads the count, then visits each element.
    virtual bool BeginList(const char* name, size_t& count) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;
    // A nested record (not a list).
    virtual bool BeginRecord(const char* name) = 0;
    virtual void EndRecord() = 0;

    // A reference to another object of the same template, given as a path.
    // resolve receives the object (or null for an empty path) once the tree
    // is built; it returns an error text or empty.
    using RefResolver = std::function<std::string(GameObject*)>;
    virtual void Reference(const char* name, const char* typeName, RefResolver resolve, std::function<std::string()> describe) = 0;

    template <class E> requires std::is_enum_v<E>
    void Field(const char* name, E& e) {
        int32_t v = static_cast<int32_t>(e);
        Field(name, v);
        e = static_cast<E>(v);
    }

    template <class T>
    void Field(const char* name, std::vector<T>& list) {
        size_t n = list.size();
        if (!BeginList(name, n)) return;
        if (n != list.size()) list.resize(n);
        for (size_t i = 0; i < n; ++i) {
            BeginElement(i);
            VisitElement(list[i]);
            EndElement();
        }
        EndList();
    }

    template <class R> requires requires(R r, FieldVisitor& v) { r.VisitFields(v); }
    void Record(const char* name, R& record) {
        if (!BeginRecord(name)) return;
        record.VisitFields(*this);
        EndRecord();
    }

    void Ref(const char* name, GameObject*& obj);
    template <class T> requires std::is_base_of_v<Component, T>
    void Ref(const char* name, T*& comp);
    template <class T>
    void RefList(const char* name, std::vector<T*>& list) {
        size_t n = list.size();
        if (!BeginList(name, n)) return;
        if (n != list.size()) list.resize(n, nullptr);
        for (size_t i = 0; i < n; ++i) {
            BeginElement(i);
            Ref("", list[i]);
            EndElement();
        }
        EndList();
    }

private:
    template <class T> void VisitElement(T& v) {
        if constexpr (requires(T r, FieldVisitor& fv) { r.VisitFields(fv); }) v.VisitFields(*this);
        else Field("", v);  // a plain value: the element itself (not vector<bool>)
    }
};

}  // namespace Engine

#include "engine/GameObject.h"

namespace Engine {

std::string DescribePath(const GameObject* obj);

inline void FieldVisitor::Ref(const char* name, GameObject*& obj) {
    GameObject** slot = &obj;
    Reference(name, "GameObject", [slot](GameObject* g) { *slot = g; return std::string(); },
              [slot] { return DescribePath(*slot); });
}

template <class T> requires std::is_base_of_v<Component, T>
void FieldVisitor::Ref(const char* name, T*& comp) {
    T** slot = &comp;
    Reference(name, T::kTypeName,
              [slot](GameObject* g) -> std::string {
                  if (!g) { *slot = nullptr; return {}; }
                  T* c = g->GetComponent<T>();
                  if (!c) return std::string("object '") + g->Path() + "' has no " + T::kTypeName;
                  *slot = c;
                  return {};
              },
              [slot] { return *slot ? DescribePath(&(*slot)->gameObject()) : std::string(); });
}

}  // namespace Engine
