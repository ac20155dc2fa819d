/*
 * Turns JSON templates into object trees in a world. Instantiate takes parsed JSON from the cache
 * and InstantiateJson runs a Builder over it; Build creates an object, sets its own fields, fills
 * its components through JsonFieldReader and recurses into children. References met on the way are
 * queued and bound by ResolveRefs once the whole tree exists, since a path may name an object
 * built later. The root stays inactive until then and gets its active state last. When building or
 * binding throws, BuildTree destroys what was made and passes the error on.
 */
#include "engine/Template.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/JsonText.h"

using nlohmann::json;

namespace Engine {

std::string DescribePath(const GameObject* obj) {
    if (!obj) return {};
    return obj->Path();
}

namespace {

// A number a float field can hold: converting a larger one is undefined.
bool IsFloat(const json& j) { return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max(); }

template <class T>
bool FitsInteger(const json& j) {
    // Unsigned values come first because the library counts them as integers too, and reading one
    // above the int64_t maximum as int64_t would wrap. For int32_t, 3000000000 exceeds 2147483647
    // and is refused.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (!j.is_number_integer()) return false;
    const int64_t v = j.get<int64_t>();
    return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

bool IsNumbers(const json& j, size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (auto& e : j)
        if (!IsFloat(e)) return false;
    return true;
}

// A reference read but not yet bound. An empty path stands for null; any other is looked up from
// root.
struct PendingRef {
    std::string path;
    FieldVisitor::RefResolver resolve;
    std::string where;  // for messages
    GameObject* root;
};

// Reads fields from a JSON object; every key must be used.
class JsonFieldReader final : public FieldVisitor {
public:
    // The first frame is the component's own object. The node and refs are held by address, so
    // both must outlive the reader.
    JsonFieldReader(const json& node, std::string where, GameObject* root, std::vector<PendingRef>& refs)
        : root_(root), refs_(refs) {
        frames_.push_back({&node, std::move(where), {}, false});
    }

    // A key missing from the JSON leaves the component's field as it was, here and in the
    // overloads below.
    void Field(const char* name, bool& v) override { Read(name, v, "a boolean", [](const json& j) { return j.is_boolean(); }); }
    void Field(const char* name, int32_t& v) override { ReadInt(name, v); }
    void Field(const char* name, int64_t& v) override { ReadInt(name, v); }
    void Field(const char* name, float& v) override { Read(name, v, "a number within a float's range", IsFloat); }
    void Field(const char* name, double& v) override { Read(name, v, "a number", [](const json& j) { return j.is_number(); }); }
    void Field(const char* name, std::string& v) override { Read(name, v, "a string", [](const json& j) { return j.is_string(); }); }
    void Field(const char* name, Vec2& v) override {
        if (const json* j = Take(name)) {
            if (!IsNumbers(*j, 2, 2)) Fail(name, "expected [x, y]");
            v = {(*j)[0].get<float>(), (*j)[1].get<float>()};
        }
    }
    void Field(const char* name, Vec3& v) override {
        if (const json* j = Take(name)) {
            if (!IsNumbers(*j, 2, 3)) Fail(name, "expected [x, y] or [x, y, z]");
            v = {(*j)[0].get<float>(), (*j)[1].get<float>(), j->size() > 2 ? (*j)[2].get<float>() : 0.0f};
        }
    }
    void Field(const char* name, Color& v) override {
        if (const json* j = Take(name)) {
            if (j->is_string()) {
                if (!Color::FromHex(j->get<std::string>().c_str(), v)) Fail(name, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            } else if (IsNumbers(*j, 3, 4)) {
                v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), j->size() > 3 ? (*j)[3].get<float>() : 1.0f};
            } else {
                Fail(name, "expected a colour");
            }
        }
    }

    // On false no frame was pushed, so the caller must not call EndList; the same holds for
    // BeginRecord and EndRecord.
    bool BeginList(const char* name, size_t& count) override {
        const json* j = Take(name);
        if (!j) return false;
        if (!j->is_array()) Fail(name, "expected a list");
        count = j->size();
        frames_.push_back({j, Where(name), {}, true});
        return true;
    }
    void BeginElement(size_t index) override {
        // The new frame is built from list before push_back can move the frames; list must not be
        // used after that.
        const Frame& list = frames_.back();
        frames_.push_back({&(*list.node)[index], fmt::format("{}[{}]", list.where, index), {}, false});
        frames_.back().isElement = true;
    }
    void EndElement() override { CloseFrame(); }
    void EndList() override { frames_.pop_back(); }
    bool BeginRecord(const char* name) override {
        const json* j = Take(name);
        if (!j) return false;
        if (!j->is_object()) Fail(name, "expected an object");
        frames_.push_back({j, Where(name), {}, false});
        return true;
    }
    void EndRecord() override { CloseFrame(); }

    // Binds nothing yet, as the target may not be built. A JSON null is queued with an empty path
    // so that the resolver still runs with a null target, whereas a missing key queues nothing and
    // leaves the field alone.
    void Reference(const char* name, const char* typeName, RefResolver resolve, std::function<std::string()>) override {
        const json* j = Take(name);
        if (!j) return;
        if (j->is_null()) { refs_.push_back({"", std::move(resolve), Where(name), root_}); return; }
        if (!j->is_string()) Fail(name, fmt::format("expected a path to a {}", typeName));
        refs_.push_back({j->get<std::string>(), std::move(resolve), Where(name), root_});
    }

    // Unused keys are typos or stale data: refuse them.
    void Finish(const std::set<std::string>& allowed) { CheckUnused(frames_.front(), allowed); }

private:
    // One open JSON value. Take records the keys it hands out in used, and CheckUnused compares
    // them with the keys present when the value is closed.
    struct Frame {
        const json* node;
        std::string where;
        std::set<std::string> used;
        bool isList;
        bool isElement = false;
    };

    // Under items[2], the name icon gives items[2].icon; an empty name gives items[2] itself.
    std::string Where(const char* name) const {
        const Frame& f = frames_.back();
        if (!name || !*name) return f.where;
        return f.where.empty() ? name : f.where + "." + name;
    }
    // Names only the field; Build catches the error and adds the file, object and component.
    [[noreturn]] void Fail(const char* name, const std::string& what) const {
        throw TemplateError(fmt::format("field '{}': {}", Where(name), what));
    }
    // An empty name returns the current value itself, which lets a list of plain numbers or
    // strings be read by element. Null means the key is absent.
    const json* Take(const char* name) {
        Frame& f = frames_.back();
        if (!name || !*name) return f.node;  // the element value itself
        if (!f.node->is_object()) Fail(name, "expected an object");
        auto it = f.node->find(name);
        if (it == f.node->end()) return nullptr;
        f.used.insert(name);
        return &*it;
    }
    template <class T, class Pred>
    void Read(const char* name, T& v, const char* what, Pred ok) {
        if (const json* j = Take(name)) {
            if (!ok(*j)) Fail(name, std::string("expected ") + what);
            v = j->get<T>();
        }
    }
    template <class T>
    void ReadInt(const char* name, T& v) {
        if (const json* j = Take(name)) {
            if (!j->is_number_integer()) Fail(name, "expected a whole number");
            if (!FitsInteger<T>(*j)) Fail(name, fmt::format("{} is out of range", j->dump()));
            v = j->get<T>();
        }
    }
    // allowed holds keys that the visitor does not read, such as type, which Build reads itself.
    void CheckUnused(const Frame& f, const std::set<std::string>& allowed) const {
        if (!f.node->is_object()) return;
        for (auto& [k, v] : f.node->items())
            if (!f.used.count(k) && !allowed.count(k))
                throw TemplateError(fmt::format("field '{}': unknown field", f.where.empty() ? k : f.where + "." + k));
    }
    void CloseFrame() {
        CheckUnused(frames_.back(), {});
        frames_.pop_back();
    }

    GameObject* root_;
    std::vector<PendingRef>& refs_;
    std::vector<Frame> frames_;
};

// Builds one template. An included template gets a Builder of its own, so its references resolve
// against its own root, not the outer one. The first four members are filled by position, so their
// order matters.
struct Builder {
    World& world;
    std::string file;
    std::vector<PendingRef> refs;
    int depth = 0;

    std::string ObjWhere(GameObject* g) const { return g ? g->Path() : std::string("?"); }

    [[noreturn]] void Fail(GameObject* obj, const std::string& what) const {
        throw TemplateError(fmt::format("{}: object '{}': {}", file, ObjWhere(obj), what));
    }


    // Makes the object for node and, by recursion, its children. A null root marks the top call,
    // whose object becomes the root for the rest of the tree.
    GameObject* Build(const json& node, GameObject* parent, GameObject* root) {
        if (!node.is_object()) throw TemplateError(fmt::format("{}: object under '{}': expected a JSON object", file, ObjWhere(parent)));
        // Counts nested children as well as includes. An inner Builder starts from the outer
        // depth, so a template that includes itself is stopped at the 65th level instead of
        // exhausting the stack.
        if (++depth > 64) throw TemplateError(fmt::format("{}: templates nest too deep (a template includes itself?)", file));
        GameObject* obj = nullptr;
        static const std::set<std::string> kNodeKeys = {"name", "active", "tag", "layer", "position", "rotation", "scale", "template", "components", "children"};
        if (auto t = node.find("template"); t != node.end()) {
            if (!t->is_string()) throw TemplateError(fmt::format("{}: object under '{}': field 'template': expected a resource path", file, ObjWhere(parent)));
            std::string sub = t->get<std::string>();
            const json& subNode = world.GetSystem<TemplateCache>()->Get(world, sub);
            Builder inner{world, sub, {}, depth};
            // The included tree comes back whole, with its references bound. This node's fields
            // are then applied on top: a name or position given here replaces the template's,
            // while components and children are added to those it has.
            obj = inner.BuildTree(subNode, parent);
        } else {
            obj = world.CreateObject("", parent);
        }
        if (!root) {
            root = obj;
            if (!created) created = obj;
            // Nothing wakes until the whole tree exists and references are bound.
            obj->SetActive(false);
        }
        auto get = [&](const char* key) -> const json* {
            auto it = node.find(key);
            return it == node.end() ? nullptr : &*it;
        };
        if (auto* n = get("name")) {
            if (!n->is_string()) Fail(obj, "field 'name': expected a string");
            obj->SetName(n->get<std::string>());
        } else if (!node.contains("template")) {
            obj->SetName("GameObject");
        }
        if (auto* n = get("tag")) {
            if (!n->is_string()) Fail(obj, "field 'tag': expected a string");
            obj->SetTag(n->get<std::string>());
        }
        if (auto* n = get("layer")) {
            if (!n->is_number_integer() || !FitsInteger<int>(*n)) Fail(obj, "field 'layer': expected a whole number");
            obj->SetLayer(n->get<int>());
        }
        if (auto* n = get("position")) {
            if (!IsNumbers(*n, 2, 3)) Fail(obj, "field 'position': expected [x, y] or [x, y, z]");
            obj->transform().SetLocalPosition({(*n)[0].get<float>(), (*n)[1].get<float>(), n->size() > 2 ? (*n)[2].get<float>() : 0.0f});
        }
        if (auto* n = get("rotation")) {
            if (!IsFloat(*n)) Fail(obj, "field 'rotation': expected degrees");
            obj->transform().SetLocalRotation(n->get<float>());
        }
        // A single number scales all three axes; [2, 3] becomes (2, 3, 1), as a z of 0 would
        // flatten the object.
        if (auto* n = get("scale")) {
            if (IsFloat(*n)) {
                float s = n->get<float>();
                obj->transform().SetLocalScale({s, s, s});
            } else if (IsNumbers(*n, 2, 3)) {
                obj->transform().SetLocalScale({(*n)[0].get<float>(), (*n)[1].get<float>(), n->size() > 2 ? (*n)[2].get<float>() : 1.0f});
            } else {
                Fail(obj, "field 'scale': expected a number or [x, y, z]");
            }
        }
        // Only read here; it is applied at the end, when components and children are in place.
        bool active = true;
        if (auto* n = get("active")) {
            if (!n->is_boolean()) Fail(obj, "field 'active': expected true or false");
            active = n->get<bool>();
        }
        for (auto& [k, v] : node.items())
            if (!kNodeKeys.count(k)) Fail(obj, fmt::format("unknown field '{}'", k));

        if (auto* comps = get("components")) {
            if (!comps->is_array()) Fail(obj, "field 'components': expected a list");
            for (size_t i = 0; i < comps->size(); ++i) {
                const json& c = (*comps)[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    Fail(obj, fmt::format("components[{}]: expected an object with a \"type\"", i));
                std::string type = c["type"].get<std::string>();
                std::unique_ptr<Component> comp = ComponentRegistry::Instance().Create(type);
                if (!comp) Fail(obj, fmt::format("components[{}]: unknown component type '{}'", i, type));
                Component* raw = obj->AddComponent(std::move(comp));
                // Marks where this component's references begin, so that the loop below labels
                // only those.
                size_t before = refs.size();
                JsonFieldReader reader(c, "", root, refs);
                try {
                    raw->VisitFields(reader);
                    reader.Finish({"type"});
                } catch (const TemplateError& e) {
                    Fail(obj, fmt::format("component {}: {}", type, e.what()));
                }
                for (size_t r = before; r < refs.size(); ++r)
                    refs[r].where = fmt::format("@{}|component {}: field '{}'", obj->Path(), type, refs[r].where);
            }
        }
        // Children share this Builder and root, so their references join the same list and can
        // name objects elsewhere in the tree.
        if (auto* kids = get("children")) {
            if (!kids->is_array()) Fail(obj, "field 'children': expected a list");
            for (auto& k : *kids) Build(k, obj, root);
        }
        // A child can take its state now because the inactive root holds it back. The root's own
        // state is kept for InstantiateJson to apply after binding.
        if (obj != root) obj->SetActive(active);
        else pendingRootActive = active;
        // Depth measures nesting, so siblings must not add up.
        --depth;
        return obj;
    }

    // An empty path calls the resolver with null, a dot means the root, and other paths go through
    // the root's Find. The resolver answers with an error text, empty on success.
    void ResolveRefs() {
        for (auto& r : refs) {
            GameObject* target = nullptr;
            if (!r.path.empty()) {
                target = r.path == "." ? r.root : r.root->Find(r.path);
                if (!target) throw TemplateError(fmt::format("{}: {}: reference '{}' not found", file, Describe(r.where), r.path));
            }
            std::string err = r.resolve(target);
            if (!err.empty()) throw TemplateError(fmt::format("{}: {}: reference '{}': {}", file, Describe(r.where), r.path, err));
        }
        refs.clear();
    }

    static std::string Describe(const std::string& where) {
        // "@path|rest" -> "object 'path': rest"
        if (where.rfind("@", 0) == 0) {
            // For "@P|rest", bar is 2, so the path is the one character at index 1 and the rest
            // starts at 3.
            size_t bar = where.find('|');
            return fmt::format("object '{}': {}", where.substr(1, bar - 1), where.substr(bar + 1));
        }
        return where;
    }

    // Builds and binds a whole tree; nothing of a broken one stays in the scene.
    GameObject* BuildTree(const json& node, GameObject* parent) {
        try {
            GameObject* root = Build(node, parent, nullptr);
            ResolveRefs();
            return root;
        } catch (...) {
            // created is null when the failure came before this tree had its first object, or
            // inside an included root that has already cleaned up after itself.
            if (created) world.DestroyImmediate(created);
            throw;
        }
    }

    bool pendingRootActive = true;
    GameObject* created = nullptr;
};

}  // namespace

// Parses a file once and then returns the stored value. A failed load stores nothing, so the next
// call tries again. Build goes on reading the returned reference while nested templates are added,
// so entries must stay put as the cache grows.
const json& TemplateCache::Get(World& world, std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    auto text = world.GetResources().LoadText(path, {".json"});
    if (!text) throw TemplateError(fmt::format("{}: template not found under {}", path, world.GetResources().Root()));
    std::string error;
    auto parsed = ParseJson(*text, error);
    if (!parsed) throw TemplateError(fmt::format("{}: not valid JSON: {}", path, error));
    return cache_.emplace(std::string(path), std::move(*parsed)).first->second;
}

static TemplateCache& CacheOf(World& world) {
    if (auto* c = world.GetSystem<TemplateCache>()) return *c;
    return world.AddSystem(std::make_unique<TemplateCache>());
}

bool Template::Exists(World& world, std::string_view path) { return world.GetResources().Exists(path, {".json"}); }

GameObject* Template::Instantiate(World& world, std::string_view path, GameObject* parent) {
    const json& node = CacheOf(world).Get(world, path);
    return InstantiateJson(world, node, std::string(path), parent);
}

// file serves only as a label in error messages, so node need not come from disk.
GameObject* Template::InstantiateJson(World& world, const json& node, const std::string& file, GameObject* parent) {
    // Creates the cache if needed, because Build only looks it up.
    CacheOf(world);
    Builder b{world, file, {}, 0};
    GameObject* root = b.BuildTree(node, parent);
    // Must follow BuildTree: activating sooner would wake components whose references are still
    // unbound.
    root->SetActive(b.pendingRootActive);
    return root;
}

}  // namespace Engine
