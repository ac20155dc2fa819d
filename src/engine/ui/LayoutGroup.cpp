#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFields.h"

namespace Engine {

WK_REGISTER_COMPONENT(VerticalLayoutGroup)
WK_REGISTER_COMPONENT(HorizontalLayoutGroup)
WK_REGISTER_COMPONENT(GridLayoutGroup)
WK_REGISTER_COMPONENT(LayoutElement)
WK_REGISTER_COMPONENT(ContentSizeFitter)

namespace {

// Puts a child with its top-left corner `inset` from the parent's top-left.
void Place(RectTransform& child, Vec2 inset, Vec2 size) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);  // with point anchors the size is the sizeDelta
    const Vec2 pivot = child.Pivot();
    child.SetAnchoredPosition({inset.x + pivot.x * size.x, -(inset.y + (1 - pivot.y) * size.y)});
}

// The group that lays out g's children: its first enabled one.
LayoutGroup* ActiveGroup(const GameObject& g) {
    // Nearly always the only one; the list is made only when it is switched off.
    LayoutGroup* first = g.GetComponent<LayoutGroup>();
    if (!first || first->Enabled()) return first;
    for (auto* group : g.GetComponents<LayoutGroup>())
        if (group->Enabled()) return group;
    return nullptr;
}

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

void Padding::VisitFields(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const GameObject& g = gameObject();
    for (size_t i = 0; i < g.ChildCount(); ++i) {
        GameObject* c = g.Child(i);
        if (!c->ActiveSelf()) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->Enabled() && le->IgnoreLayout()) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

Vec2 LayoutGroup::AlignedStart(Vec2 block) const {
    auto* rt = GetComponent<RectTransform>();
    Vec2 size = rt ? rt->Size() : Vec2{};
    float innerW = size.x - padding_.left - padding_.right, innerH = size.y - padding_.top - padding_.bottom;
    return {padding_.left + (innerW - block.x) * 0.5f * Column(childAlignment_),
            padding_.top + (innerH - block.y) * 0.5f * Row(childAlignment_)};
}

void LayoutGroup::AddSettings(std::vector<float>& out) const {
    out.insert(out.end(), {padding_.left, padding_.right, padding_.top, padding_.bottom, static_cast<float>(childAlignment_)});
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
    v.Record("padding", padding_);
    UIFields::Enum(v, "childAlignment", childAlignment_, 9, "0..8 (upper left to lower right)");
    SetLayoutDirty();
}

Vec2 VerticalLayoutGroup::PreferredSize() const {
    auto kids = LayoutChildren();
    float w = 0, h = 0;
    for (RectTransform* c : kids) {
        Vec2 s = c->Size();
        w = std::max(w, s.x);
        h += s.y;
    }
    if (!kids.empty()) h += spacing_ * static_cast<float>(kids.size() - 1);
    if (childControlWidth_) w = 0;
    return {w + padding_.left + padding_.right, h + padding_.top + padding_.bottom};
}

void VerticalLayoutGroup::Arrange() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    auto kids = LayoutChildren();
    float innerW = rt->Size().x - padding_.left - padding_.right;
    float blockH = 0;
    for (RectTransform* c : kids) blockH += c->Size().y;
    if (!kids.empty()) blockH += spacing_ * static_cast<float>(kids.size() - 1);
    float y = AlignedStart({0, blockH}).y;
    for (RectTransform* c : kids) {
        Vec2 s = c->Size();
        if (childControlWidth_) s.x = innerW;
        float x = padding_.left + (innerW - s.x) * 0.5f * Column(childAlignment_);
        Place(*c, {x, y}, s);
        y += s.y + spacing_;
    }
}

void VerticalLayoutGroup::AddSettings(std::vector<float>& out) const {
    LayoutGroup::AddSettings(out);
    out.insert(out.end(), {spacing_, childControlWidth_ ? 1.0f : 0.0f});
}

void VerticalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("spacing", spacing_);
    v.Field("childControlWidth", childControlWidth_);
}

Vec2 HorizontalLayoutGroup::PreferredSize() const {
    auto kids = LayoutChildren();
    float w = 0, h = 0;
    for (RectTransform* c : kids) {
        Vec2 s = c->Size();
        w += s.x;
        h = std::max(h, s.y);
    }
    if (!kids.empty()) w += spacing_ * static_cast<float>(kids.size() - 1);
    if (childControlHeight_) h = 0;
    return {w + padding_.left + padding_.right, h + padding_.top + padding_.bottom};
}

void HorizontalLayoutGroup::Arrange() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    auto kids = LayoutChildren();
    float innerH = rt->Size().y - padding_.top - padding_.bottom;
    float blockW = 0;
    for (RectTransform* c : kids) blockW += c->Size().x;
    if (!kids.empty()) blockW += spacing_ * static_cast<float>(kids.size() - 1);
    float x = AlignedStart({blockW, 0}).x;
    for (RectTransform* c : kids) {
        Vec2 s = c->Size();
        if (childControlHeight_) s.y = innerH;
        float y = padding_.top + (innerH - s.y) * 0.5f * Row(childAlignment_);
        Place(*c, {x, y}, s);
        x += s.x + spacing_;
    }
}

void HorizontalLayoutGroup::AddSettings(std::vector<float>& out) const {
    LayoutGroup::AddSettings(out);
    out.insert(out.end(), {spacing_, childControlHeight_ ? 1.0f : 0.0f});
}

void HorizontalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("spacing", spacing_);
    v.Field("childControlHeight", childControlHeight_);
}

int GridLayoutGroup::Columns(size_t n) const {
    int count = static_cast<int>(n);
    switch (constraint_) {
        case GridConstraint::FixedColumnCount: return std::max(1, constraintCount_);
        case GridConstraint::FixedRowCount: {
            int rows = std::max(1, constraintCount_);
            return std::max(1, (count + rows - 1) / rows);
        }
        case GridConstraint::Flexible: break;
    }
    auto* rt = GetComponent<RectTransform>();
    float inner = (rt ? rt->Size().x : 0) - padding_.left - padding_.right;
    float step = cellSize_.x + spacing_.x;
    int fit = step > 0 ? static_cast<int>(std::floor((inner + spacing_.x + 0.001f) / step)) : 1;
    return std::max(1, fit);
}

Vec2 GridLayoutGroup::PreferredSize() const {
    size_t n = LayoutChildren().size();
    int cols = Columns(n);
    int used = std::min<int>(cols, static_cast<int>(n));
    int rows = n == 0 ? 0 : (static_cast<int>(n) + cols - 1) / cols;
    float w = used * cellSize_.x + std::max(0, used - 1) * spacing_.x;
    float h = rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y;
    return {w + padding_.left + padding_.right, h + padding_.top + padding_.bottom};
}

void GridLayoutGroup::Arrange() {
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    int cols = Columns(kids.size());
    int used = std::min<int>(cols, static_cast<int>(kids.size()));
    int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
    Vec2 block{used * cellSize_.x + (used - 1) * spacing_.x, rows * cellSize_.y + (rows - 1) * spacing_.y};
    Vec2 start = AlignedStart(block);
    for (size_t i = 0; i < kids.size(); ++i) {
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        Place(*kids[i], {start.x + col * (cellSize_.x + spacing_.x), start.y + row * (cellSize_.y + spacing_.y)}, cellSize_);
    }
}

void GridLayoutGroup::AddSettings(std::vector<float>& out) const {
    LayoutGroup::AddSettings(out);
    out.insert(out.end(), {cellSize_.x, cellSize_.y, spacing_.x, spacing_.y, static_cast<float>(constraint_), static_cast<float>(constraintCount_)});
}

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("cellSize", cellSize_);
    v.Field("spacing", spacing_);
    UIFields::Enum(v, "constraint", constraint_, 3, "0 (flexible), 1 (fixed column count) or 2 (fixed row count)");
    v.Field("constraintCount", constraintCount_);
    if (constraint_ != GridConstraint::Flexible && constraintCount_ < 1) throw TemplateError("field 'constraintCount_': must be at least 1");
}

void LayoutElement::VisitFields(FieldVisitor& v) {
    v.Field("ignoreLayout", ignoreLayout_);
    ParentLayoutDirty();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (ignore == ignoreLayout_) return;
    ignoreLayout_ = ignore;
    ParentLayoutDirty();
}

void LayoutElement::ParentLayoutDirty() {
    if (auto* rt = GetComponent<RectTransform>()) rt->MarkChanged();
}

void LayoutGroup::SetPadding(const Engine::Padding& p) { Set(padding_, p); }
void LayoutGroup::SetChildAlignment(TextAnchor a) { Set(childAlignment_, a); }

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (ChangeSetting(horizontalFit_, m)) SetLayoutDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (ChangeSetting(verticalFit_, m)) SetLayoutDirty();
}

void LayoutGroup::SetLayoutDirty() {
    dirty_ = true;
    if (auto* rt = GetComponent<RectTransform>()) rt->MarkContentChanged();
}

void ContentSizeFitter::SetLayoutDirty() {
    dirty_ = true;
    if (auto* rt = GetComponent<RectTransform>()) rt->MarkContentChanged();
}

void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !Enabled()) return;
    Vec2 want = rt->Size();
    if (LayoutGroup* group = ActiveGroup(gameObject())) want = group->PreferredSize();
    else if (auto* text = GetComponent<Text>()) want = {text->PreferredWidth(), text->PreferredHeight()};
    Vec2 size = rt->Size();
    if (horizontalFit_ == FitMode::PreferredSize) size.x = want.x;
    if (verticalFit_ == FitMode::PreferredSize) size.y = want.y;
    rt->SetSize(size);
}

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
    UIFields::Enum(v, "horizontalFit", horizontalFit_, 2, "0 (unconstrained) or 1 (preferred size)");
    UIFields::Enum(v, "verticalFit", verticalFit_, 2, "0 (unconstrained) or 1 (preferred size)");
    SetLayoutDirty();
}

namespace {

// Every layout group and size fitter from the moment it joins an object, so a
// rebuild finds its work without searching every object of the tree.
// Objects with layout work under a root, each with its path from the root.
using Nodes = std::vector<std::pair<std::vector<int>, GameObject*>>;

// The objects with layout work under one root, in the order each pass visits
// them; true for as long as the shape of the tree holds still.
struct RootWork {
    uint64_t stamp = 0;
    // Components stay put while the stamp holds: removing or switching one moves it.
    std::vector<ContentSizeFitter*> fits;  // a child's before its parent's
    std::vector<LayoutGroup*> places;      // from the top down
};

struct LayoutList final : System {
    std::vector<Weak<Component>> all;
    Nodes spareNodes;
    // Shared so a rebuild started within a rebuild cannot pull the list from under it.
    std::unordered_map<const GameObject*, std::shared_ptr<const RootWork>> byRoot;
    size_t stepsRun = 0, stepsVisited = 0;
    // The state captured before a step ran and whose it is: still current
    // within a rebuild until a step runs, so a fit and an arrangement of the
    // same object share one capture.
    LayoutMemo seen;
    const GameObject* seenOf = nullptr;
    size_t seenAt = 0;
    std::vector<float> scratch;  // a group's settings while they are compared
    // The last memo compared with the tree, while no step has run since.
    struct Check {
        const GameObject* of = nullptr;
        size_t at = 0;
        const LayoutMemo* memo = nullptr;
        bool still = false;
    } lastCheck;

    static LayoutList& Of(World& world) {
        if (auto* l = world.GetSystem<LayoutList>()) return *l;
        return world.AddSystem(std::make_unique<LayoutList>());
    }
};

// Layout reaches g from root if g is root or below it and every object on the
// way down is active itself.
bool Reaches(const GameObject& root, const GameObject& g) {
    for (const GameObject* at = &g; at != &root; at = at->Parent())
        if (!at || !at->ActiveSelf()) return false;
    return true;
}

// Sibling indices from root down to g.
void PathFrom(const GameObject& root, const GameObject& g, std::vector<int>& path) {
    path.clear();
    for (const GameObject* at = &g; at != &root; at = at->Parent()) path.push_back(at->SiblingIndex());
    std::reverse(path.begin(), path.end());
}

// Depth first, children before their parent.
bool ChildrenFirst(const std::vector<int>& a, const std::vector<int>& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i];
    return a.size() > b.size();
}

// Everything a fit or an arrangement on g reads or writes: g's rectangle and
// its parent's size, the fitter, the group and its settings (or the text a
// fitter measures), and every child's place in the layout, rectangle and
// position. Handed to the sink one number, reference or text at a time.
template <class Sink>
void Walk(const GameObject& g, Sink& sink) {
    auto vec = [&](Vec2 v) {
        sink.Number(v.x);
        sink.Number(v.y);
    };
    auto rect = [&](const RectTransform& r) {
        vec(r.AnchorMin());
        vec(r.AnchorMax());
        vec(r.Pivot());
        vec(r.SizeDelta());
    };
    auto* rt = g.GetComponent<RectTransform>();
    sink.Ref(rt);
    if (rt) {
        rect(*rt);
        RectTransform* parent = rt->ParentRect();
        sink.Ref(parent);
        if (parent) vec(parent->Size());
    }
    auto* fitter = g.GetComponent<ContentSizeFitter>();
    sink.Ref(fitter);
    if (fitter) {
        sink.Number(fitter->Enabled() ? 1.0f : 0.0f);
        sink.Number(static_cast<float>(fitter->HorizontalFit()));
        sink.Number(static_cast<float>(fitter->VerticalFit()));
    }
    LayoutGroup* group = ActiveGroup(g);
    sink.Ref(group);
    if (group) {
        sink.Settings(*group);
    } else if (auto* text = g.GetComponent<Text>()) {
        sink.Ref(text);
        sink.Ref(&TextMetrics::Of(g.world()).Measurer());
        sink.Text(text->GetText());
        for (float f : {text->FontSize(), text->Bold() ? 1.0f : 0.0f, text->RichText() ? 1.0f : 0.0f, text->LineSpacing(),
                        static_cast<float>(text->HorizontalOverflow())})
            sink.Number(f);
    }
    for (size_t i = 0; i < g.ChildCount() && sink.More(); ++i) {
        const GameObject* c = g.Child(i);
        sink.Ref(c);
        auto* le = c->GetComponent<LayoutElement>();
        sink.Number(c->ActiveSelf() && !(le && le->Enabled() && le->IgnoreLayout()) ? 1.0f : 0.0f);
        auto* crt = c->GetComponent<RectTransform>();
        sink.Ref(crt);
        if (!crt) continue;
        rect(*crt);
        vec(c->transform().LocalPosition().xy());
    }
}

// Writes what Walk finds into a memo.
struct Recorder {
    LayoutMemo& m;
    explicit Recorder(LayoutMemo& memo) : m(memo) {
        m.numbers.clear();
        m.refs.clear();
        m.text.clear();
    }
    void Number(float f) { m.numbers.push_back(f); }
    void Ref(const void* p) { m.refs.push_back(p); }
    void Text(const std::string& t) { m.text = t; }
    void Settings(const LayoutGroup& group) { group.AddSettings(m.numbers); }
    bool More() const { return true; }
};

// Compares what Walk finds with a memo as it goes, writing nothing: a still
// list is looked at every frame, so the look must be cheap.
struct Checker {
    const LayoutMemo& m;
    std::vector<float>& scratch;
    size_t numbers = 0, refs = 0;
    bool text = false, same = true;
    void Number(float f) {
        // Bit for bit, like the memo's own comparison.
        same = same && numbers < m.numbers.size() && std::memcmp(&m.numbers[numbers], &f, sizeof f) == 0;
        ++numbers;
    }
    void Ref(const void* p) {
        same = same && refs < m.refs.size() && m.refs[refs] == p;
        ++refs;
    }
    void Text(const std::string& t) {
        same = same && m.text == t;
        text = true;
    }
    void Settings(const LayoutGroup& group) {
        scratch.clear();
        group.AddSettings(scratch);
        for (float f : scratch) Number(f);
    }
    bool More() const { return same; }
    bool Done() const { return same && numbers == m.numbers.size() && refs == m.refs.size() && (text || m.text.empty()); }
};

void Capture(const GameObject& g, LayoutMemo& m) {
    Recorder r(m);
    Walk(g, r);
}

// Whether capturing g now would give exactly m.
bool StillAs(const GameObject& g, const LayoutMemo& m, std::vector<float>& scratch) {
    Checker c{m, scratch};
    Walk(g, c);
    return c.Done();
}

// Runs a fit or an arrangement unless it saw all this before and changed
// nothing then. A step that changed something runs again next time, so a
// layout that needs a few rounds to settle gets them.
template <class Run>
void Step(LayoutList& list, LayoutMemo& memo, const GameObject& g, Run run, bool& dirty) {
    ++list.stepsVisited;
    if (memo.settled) {
        // A fit and an arrangement of the same still object hold the same memo:
        // one look answers both.
        auto& last = list.lastCheck;
        if (last.of != &g || last.at != list.stepsRun || !(*last.memo == memo)) {
            last = {&g, list.stepsRun, &memo, StillAs(g, memo, list.scratch)};
        }
        if (last.still) return;
    }
    if (list.seenOf != &g || list.seenAt != list.stepsRun) {
        Capture(g, list.seen);
        list.seenOf = &g;
        list.seenAt = list.stepsRun;
    }
    run();
    ++list.stepsRun;
    Capture(g, memo);
    memo.settled = memo == list.seen;
    // What changed something is looked at again: a layout may need a few rounds to settle.
    if (!memo.settled) dirty = true;
}

}  // namespace

bool LayoutMemo::operator==(const LayoutMemo& o) const {
    // Bit for bit: the same bits in give the same bits out.
    if (numbers.size() != o.numbers.size() || refs != o.refs || text != o.text) return false;
    return numbers.empty() || std::memcmp(numbers.data(), o.numbers.data(), numbers.size() * sizeof(float)) == 0;
}

void LayoutGroup::OnAttach() {
    LayoutList::Of(world()).all.push_back(this);
    if (auto* rt = GetComponent<RectTransform>()) rt->NoteLayoutHere();
}

void ContentSizeFitter::OnAttach() {
    LayoutList::Of(world()).all.push_back(this);
    if (auto* rt = GetComponent<RectTransform>()) rt->NoteLayoutHere();
}

namespace Layout {

namespace {

std::shared_ptr<const RootWork> FindWork(LayoutList& list, GameObject& root) {
    auto work = std::make_shared<RootWork>();
    work->stamp = root.world().HierarchyStamp();
    auto& all = list.all;
    std::erase_if(all, [](const Weak<Component>& c) { return !c.Get(); });
    // The objects with layout work under root, each with its place in the tree.
    // The list and its paths keep their storage from one search to the next
    // (a rebuild started within this one makes its own).
    Nodes nodes = std::move(list.spareNodes);
    size_t used = 0;
    for (const Weak<Component>& c : all) {
        GameObject& g = c.Get()->gameObject();
        if (!Reaches(root, g)) continue;
        if (used == nodes.size()) nodes.emplace_back();
        PathFrom(root, g, nodes[used].first);
        nodes[used++].second = &g;
    }
    const auto begin = nodes.begin();
    auto end = begin + static_cast<std::ptrdiff_t>(used);
    // Sizes first, a child's before its parent's, so a fitted group sees fitted rows.
    std::sort(begin, end, [](const auto& a, const auto& b) { return ChildrenFirst(a.first, b.first); });
    // An object with a fitter and a group is listed twice.
    end = std::unique(begin, end, [](const auto& a, const auto& b) { return a.second == b.second; });
    for (auto it = begin; it != end; ++it)
        if (auto* f = it->second->GetComponent<ContentSizeFitter>(); f && f->Enabled()) work->fits.push_back(f);
    std::sort(begin, end, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = begin; it != end; ++it)
        if (LayoutGroup* group = ActiveGroup(*it->second)) work->places.push_back(group);
    list.spareNodes = std::move(nodes);
    // Roots come and go with screens; forget the ones the tree has moved past.
    if (list.byRoot.size() > 256)
        std::erase_if(list.byRoot, [&](const auto& e) { return e.second->stamp != work->stamp; });
    list.byRoot[&root] = work;
    return work;
}

std::shared_ptr<const RootWork> WorkUnder(LayoutList& list, GameObject& root) {
    if (auto it = list.byRoot.find(&root); it != list.byRoot.end() && it->second->stamp == root.world().HierarchyStamp())
        return it->second;
    return FindWork(list, root);
}

}  // namespace

}  // namespace Layout

// The layout functions' way into the fitters' and groups' own state.
struct LayoutAccess {
    static bool& Dirty(ContentSizeFitter& f) { return f.dirty_; }
    static bool& Dirty(LayoutGroup& g) { return g.dirty_; }
    static LayoutMemo& Memo(ContentSizeFitter& f) { return f.memo_; }
    static LayoutMemo& Memo(LayoutGroup& g) { return g.memo_; }
};

namespace Layout {

bool Rebuild(GameObject& root) {
    LayoutList& list = LayoutList::Of(root.world());
    list.seenOf = list.lastCheck.of = nullptr;  // anything may have changed since the last rebuild
    const std::shared_ptr<const RootWork> work = WorkUnder(list, root);
    // Enough rounds for fitters nested a few deep; what is left waits for the next frame.
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        bool visited = false;
        for (ContentSizeFitter* f : work->fits) {
            bool& dirty = LayoutAccess::Dirty(*f);
            if (!dirty) continue;
            dirty = false;
            visited = true;
            Step(list, LayoutAccess::Memo(*f), f->gameObject(), [f] { f->Fit(); }, dirty);
        }
        // Then places, from the top down.
        for (LayoutGroup* group : work->places) {
            bool& dirty = LayoutAccess::Dirty(*group);
            if (!dirty) continue;
            dirty = false;
            visited = true;
            Step(list, LayoutAccess::Memo(*group), group->gameObject(), [group] { group->Arrange(); }, dirty);
        }
        if (!visited) return true;
    }
    for (ContentSizeFitter* f : work->fits)
        if (LayoutAccess::Dirty(*f)) return false;
    for (LayoutGroup* group : work->places)
        if (LayoutAccess::Dirty(*group)) return false;
    return true;
}

bool RebuildAll(GameObject& root) {
    LayoutList& list = LayoutList::Of(root.world());
    const std::shared_ptr<const RootWork> work = WorkUnder(list, root);
    for (ContentSizeFitter* f : work->fits) {
        LayoutAccess::Memo(*f).settled = false;
        LayoutAccess::Dirty(*f) = true;
    }
    for (LayoutGroup* group : work->places) {
        LayoutAccess::Memo(*group).settled = false;
        LayoutAccess::Dirty(*group) = true;
    }
    return Rebuild(root);
}

bool MarkDirty(GameObject& g) {
    bool any = false;
    if (auto* f = g.GetComponent<ContentSizeFitter>()) {
        LayoutAccess::Dirty(*f) = true;
        any = true;
    }
    if (LayoutGroup* first = g.GetComponent<LayoutGroup>()) {
        LayoutAccess::Dirty(*first) = true;
        any = true;
        // Another group takes over while the first is switched off.
        if (!first->Enabled())
            for (auto* group : g.GetComponents<LayoutGroup>()) LayoutAccess::Dirty(*group) = true;
    }
    return any;
}

void MarkAllDirty(World& world) {
    for (const Weak<Component>& c : LayoutList::Of(world).all)
        if (Component* at = c.Get()) MarkDirty(at->gameObject());
}

size_t StepsRun(World& world) { return LayoutList::Of(world).stepsRun; }
size_t StepsVisited(World& world) { return LayoutList::Of(world).stepsVisited; }

}  // namespace Layout

}  // namespace Engine
