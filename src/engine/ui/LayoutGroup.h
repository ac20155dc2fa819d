#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Setting.h"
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
    bool operator==(const Padding&) const = default;
    void VisitFields(FieldVisitor& v);
};

// Places the active children of its object in sibling order (row i is child
// i). Children are re-anchored to the group's top-left corner; inactive
// children and those with a LayoutElement that ignores layout are skipped.
// Layout runs when the canvas refreshes (each frame before input and drawing)
// after something it depends on changed, or at once through Layout::Rebuild.
//
// Settings change through setters, so a change lays the group out again.
class LayoutGroup : public Component {
public:
    const Engine::Padding& GetPadding() const { return padding_; }
    void SetPadding(const Engine::Padding& p);
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);

    std::vector<RectTransform*> LayoutChildren() const;
    // Size the children need (what a ContentSizeFitter gives the group).
    virtual Vec2 PreferredSize() const = 0;
    // Positions (and for the grid, sizes) the children.
    virtual void Arrange() = 0;
    // Appends every setting Arrange and PreferredSize depend on (a group
    // type with settings of its own adds them, or changing one goes unseen).
    virtual void AddSettings(std::vector<float>& out) const;
    // Lays the group out again at the next refresh (its setters call this).
    void SetLayoutDirty();
    void OnAttach() override;
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }
    void VisitFields(FieldVisitor& v) override;

protected:
    // Top-left inset of a block of this size inside the padded area, by childAlignment.
    Vec2 AlignedStart(Vec2 blockSize) const;
    // Sets a setting, laying the group out again if it changed.
    template <class T>
    void Set(T& setting, const T& value) {
        if (ChangeSetting(setting, value)) SetLayoutDirty();
    }

    Engine::Padding padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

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
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { Set(spacing_, s); }
    bool ChildControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool c) { Set(childControlWidth_, c); }

    Vec2 PreferredSize() const override;
    void Arrange() override;
    void AddSettings(std::vector<float>& out) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    float spacing_ = 0;
    bool childControlWidth_ = false;
};

// The same, side by side.
class HorizontalLayoutGroup final : public LayoutGroup {
    WK_COMPONENT(HorizontalLayoutGroup)
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { Set(spacing_, s); }
    bool ChildControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool c) { Set(childControlHeight_, c); }

    Vec2 PreferredSize() const override;
    void Arrange() override;
    void AddSettings(std::vector<float>& out) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    float spacing_ = 0;
    bool childControlHeight_ = false;
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Children as cellSize cells, filled row by row from the top-left. Flexible
// fits as many columns as the width allows (at least one).
class GridLayoutGroup final : public LayoutGroup {
    WK_COMPONENT(GridLayoutGroup)
public:
    Vec2 CellSize() const { return cellSize_; }
    void SetCellSize(Vec2 size) { Set(cellSize_, size); }
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { Set(spacing_, s); }
    GridConstraint Constraint() const { return constraint_; }
    void SetConstraint(GridConstraint c) { Set(constraint_, c); }
    int32_t ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int32_t n) { Set(constraintCount_, n); }

    int Columns(size_t childCount) const;
    Vec2 PreferredSize() const override;
    void Arrange() override;
    void AddSettings(std::vector<float>& out) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{};
    GridConstraint constraint_ = GridConstraint::Flexible;
    int32_t constraintCount_ = 2;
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
    FitMode HorizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode m);
    FitMode VerticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode m);

    void Fit();
    // Fits again at the next refresh (its setters call this).
    void SetLayoutDirty();
    void OnAttach() override;
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }
    void VisitFields(FieldVisitor& v) override;

private:
    friend struct LayoutAccess;
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::PreferredSize;
    LayoutMemo memo_;
    bool dirty_ = true;
};

}  // namespace Engine
