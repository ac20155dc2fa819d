#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace Engine {

class RectTransform;

namespace Layout {
// Fits and arranges what is marked due under root now: sizes children first,
// then places them from the top down, in rounds until nothing is due (what a
// step changes marks what depends on it). A marked fitter or group whose
// inputs are as they were when it last changed nothing is skipped. True when
// nothing under root is left due.
bool Rebuild(GameObject& root);
// The same as if nothing under root had ever been laid out: every fitter and
// group runs. What a marked rebuild left must come out unchanged.
bool RebuildAll(GameObject& root);
// Marks the fitter and group of g due; false when g has neither.
bool MarkDirty(GameObject& g);
// Marks every fitter and group of the world due (text measures differently now).
void MarkAllDirty(World& world);
// Fits and arrangements actually run in this world so far, and those looked
// at (run, or checked and skipped).
size_t StepsRun(World& world);
size_t StepsVisited(World& world);
}  // namespace Layout

// What a layout step left behind when it last ran: everything it reads or
// writes. If that run changed nothing (settled) and all is still the same,
// running it again would change nothing either.
struct LayoutMemo {
    std::vector<float> numbers;
    std::vector<const void*> refs;
    std::string text;
    bool settled = false;
    bool operator==(const LayoutMemo& o) const;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    void VisitFields(FieldVisitor& v);
};

// Places the active children of its object in sibling order (row i is child
// i). Children are re-anchored to the group's top-left corner; inactive
// children and those with a LayoutElement that ignores layout are skipped.
// Layout runs when the canvas refreshes (each frame before input and drawing)
// after something it depends on changed, or at once through Layout::Rebuild.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    std::vector<RectTransform*> LayoutChildren() const;
    // Size the children need (what a ContentSizeFitter gives the group).
    virtual Vec2 PreferredSize() const = 0;
    // Positions (and for the grid, sizes) the children.
    virtual void Arrange() = 0;
    // Appends every setting Arrange and PreferredSize depend on (a group
    // type with settings of its own adds them, or changing one goes unseen).
    virtual void AddSettings(std::vector<float>& out) const;
    // Settings are read when the group is first laid out; one changed after
    // that waits for this.
    void SetLayoutDirty();
    void OnAttach() override;
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }
    void VisitFields(FieldVisitor& v) override;

protected:
    // Top-left inset of a block of this size inside the padded area, by childAlignment.
    Vec2 AlignedStart(Vec2 blockSize) const;

private:
    friend struct LayoutAccess;
    LayoutMemo memo_;
    bool dirty_ = true;
};

// Children one under another, `spacing` apart. With childControlWidth they
// are stretched to the group's inner width; otherwise they keep their sizes
// and are placed by childAlignment.
class VerticalLayoutGroup final : public LayoutGroup {
    WK_COMPONENT(VerticalLayoutGroup)
public:
    float spacing = 0;
    bool childControlWidth = false;

    Vec2 PreferredSize() const override;
    void Arrange() override;
    void AddSettings(std::vector<float>& out) const override;
    void VisitFields(FieldVisitor& v) override;
};

// The same, side by side.
class HorizontalLayoutGroup final : public LayoutGroup {
    WK_COMPONENT(HorizontalLayoutGroup)
public:
    float spacing = 0;
    bool childControlHeight = false;

    Vec2 PreferredSize() const override;
    void Arrange() override;
    void AddSettings(std::vector<float>& out) const override;
    void VisitFields(FieldVisitor& v) override;
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Children as cellSize cells, filled row by row from the top-left. Flexible
// fits as many columns as the width allows (at least one).
class GridLayoutGroup final : public LayoutGroup {
    WK_COMPONENT(GridLayoutGroup)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    GridConstraint constraint = GridConstraint::Flexible;
    int32_t constraintCount = 2;

    int Columns(size_t childCount) const;
    Vec2 PreferredSize() const override;
    void Arrange() override;
    void AddSettings(std::vector<float>& out) const override;
    void VisitFields(FieldVisitor& v) override;
};

// Keeps a child out of its parent's layout group.
class LayoutElement final : public Component {
    WK_COMPONENT(LayoutElement)
public:
    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore);
    void OnAttach() override { ParentLayoutDirty(); }
    void OnEnable() override { ParentLayoutDirty(); }
    void OnDisable() override { ParentLayoutDirty(); }
    void VisitFields(FieldVisitor& v) override;

private:
    void ParentLayoutDirty();
    bool ignoreLayout_ = false;
};

enum class FitMode { Unconstrained = 0, PreferredSize = 1 };

// Sizes its rectangle to what its layout group (or, without one, its text)
// needs; the usual way to let a scroll view's content grow with its rows.
class ContentSizeFitter final : public Component {
    WK_COMPONENT(ContentSizeFitter)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    void Fit();
    // The fit modes are read when the fitter is first laid out; one changed
    // after that waits for this.
    void SetLayoutDirty();
    void OnAttach() override;
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }
    void VisitFields(FieldVisitor& v) override;

private:
    friend struct LayoutAccess;
    LayoutMemo memo_;
    bool dirty_ = true;
};

}  // namespace Engine
