/*
 * Plans a contact sheet of sprites and skeleton poses, then builds it as scene objects. Plan lists
 * the resources and passes cells to Rows, which places them left to right on a sheet of fixed
 * width and variable height. Build then walks the finished cells, makes a label for each, measures
 * the art and fits it into its box. Rows counts y downwards and negates it when storing a centre,
 * so the sheet hangs below y = 0 and the camera centre has a negative y.
 */
#include "host/ArtGallery.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonData.h"
#include "engine/Sprite.h"

namespace Host {

using Engine::Vec2;

namespace {

constexpr float kSheetWidth = 24.0f;
constexpr float kMargin = 0.3f;
// Cell sizes include the label strip and the gaps. Between the margins 23.4 units remain, which
// gives 14 sprite cells or 9 pose cells to a row.
constexpr Vec2 kSpriteCell{1.6f, 1.9f};
constexpr Vec2 kPoseCell{2.4f, 2.9f};
constexpr float kHeading = 0.8f;
constexpr float kLabel = 0.35f;  // strip under each cell for its name
constexpr Engine::Color kInk{0.23f, 0.16f, 0.13f, 1};

// Fills rows left to right; a new group starts on a fresh row.
class Rows {
public:
    explicit Rows(std::vector<ArtGallery::Cell>& out) : out_(out) {}
    void Heading(std::string text) {
        NewRow();
        ArtGallery::Cell c;
        c.kind = ArtGallery::Cell::Kind::Heading;
        c.label = std::move(text);
        // For a heading, center.x is the left edge of the text, since Build draws it left-aligned.
        c.center = {kMargin, -(y_ + kHeading * 0.5f)};
        out_.push_back(std::move(c));
        y_ += kHeading;
    }
    void Add(ArtGallery::Cell c, Vec2 cell) {
        // The small tolerance keeps float error in the summed x_ from wrapping a cell that ends
        // exactly at the margin.
        if (x_ + cell.x > kSheetWidth - kMargin + 1e-4f) NewRow();
        // The centre and size describe the art box above the label strip, with a gap of 0.1 on
        // each side. The first sprite under the first heading starts at x 0.3, y 1.1, so its
        // centre is (1.1, -1.875) and its box 1.4 by 1.35.
        c.center = {x_ + cell.x * 0.5f, -(y_ + (cell.y - kLabel) * 0.5f)};
        c.size = {cell.x - 0.2f, cell.y - kLabel - 0.2f};
        out_.push_back(std::move(c));
        x_ += cell.x;
        rowHeight_ = std::max(rowHeight_, cell.y);
    }
    // Calling this on an empty row adds no height, because rowHeight_ is already 0.
    void NewRow() {
        y_ += rowHeight_;
        rowHeight_ = 0;
        x_ = kMargin;
    }
    // Closes the open row first, so its height counts; call it after the last cell.
    float Bottom() { NewRow(); return y_ + kMargin; }

private:
    std::vector<ArtGallery::Cell>& out_;
    float x_ = kMargin, y_ = kMargin, rowHeight_ = 0;
};

void AddLabel(Engine::World& w, Engine::GameObject* parent, const std::string& text, Vec2 at, float size,
              Engine::TextAlign align) {
    Engine::GameObject* go = w.CreateObject("Label", parent);
    go->transform().SetLocalPosition({at.x, at.y});
    auto* t = go->AddComponent<Engine::TextRenderer>();
    t->text = text;
    t->fontSize = size;
    // Headings (40) come out bold, cell names (16) do not.
    t->bold = size > 30;
    t->align = align;
    t->color = kInk;
    t->sortingOrder = 10;
}

}  // namespace

ArtGallery ArtGallery::Plan(Engine::World& world) {
    ArtGallery g;
    Engine::Resources& res = world.GetResources();
    Rows rows(g.cells_);

    std::string folder;
    for (const std::string& path : res.List("Sprites", ".svg")) {
        std::string dir = path.substr(0, path.rfind('/'));
        // Compares with the previous path only, so the sprites of one folder must be listed
        // together to share one heading.
        if (dir != folder) {
            rows.Heading(dir);
            folder = dir;
        }
        Cell c;
        c.kind = Cell::Kind::Sprite;
        c.path = path;
        c.label = path.substr(dir.size() + 1);
        rows.Add(std::move(c), kSpriteCell);
    }

    auto& skeletons = Engine::SkeletonLibrary::Of(world);
    for (const std::string& path : res.List("Skeletons", ".json")) {
        auto data = skeletons.Get(world, path);
        std::vector<std::string> skins;
        for (const auto& [name, slots] : data->skins)
            if (name != "default") skins.push_back(name);
        // The player's own cat leads when there is one; otherwise the first skin.
        auto lead = std::find_if(skins.begin(), skins.end(), [](const std::string& s) { return s.starts_with("Main"); });
        const std::string shownSkin = skins.empty() ? std::string() : (lead != skins.end() ? *lead : skins.front());
        rows.Heading(path + (skins.empty() ? "" : "  (skin " + shownSkin + ")"));
        for (const Engine::AnimationData& anim : data->animations)
            for (int i = 0; i < kPosesPerAnimation; ++i) {
                Cell c;
                c.kind = Cell::Kind::Pose;
                c.path = path;
                c.skin = shownSkin;
                c.animation = anim.name;
                // With four poses, a 2 second animation is shown at 0, 0.5, 1 and 1.5 seconds; the
                // end itself is left out.
                c.time = anim.duration * static_cast<float>(i) / kPosesPerAnimation;
                c.label = fmt::format("{} {:.2f}s", anim.name, c.time);
                rows.Add(std::move(c), kPoseCell);
            }
        // A single skin has already been shown by the poses above, so the extra row is for two or
        // more. Its cells keep time 0 of the first animation, or the setup pose when there is
        // none.
        if (skins.size() > 1) {
            rows.NewRow();
            const std::string first = data->animations.empty() ? std::string() : data->animations.front().name;
            for (const std::string& skin : skins) {
                Cell c;
                c.kind = Cell::Kind::Pose;
                c.path = path;
                c.skin = skin;
                c.animation = first;
                c.label = skin;
                rows.Add(std::move(c), kPoseCell);
            }
        }
    }
    g.size_ = {kSheetWidth, rows.Bottom()};
    return g;
}

void ArtGallery::Register(Engine::World& world) const {
    // The scene function owns a copy of the plan, so it can run after this object is gone.
    ArtGallery copy = *this;
    world.RegisterScene(kSceneName, [copy](Engine::World& w) { copy.Build(w); });
}

int ArtGallery::HeightFor(int widthPx) const {
    // A 24 by 36 sheet drawn 1200 pixels wide needs 1800 pixels of height; the result is at least
    // 1.
    return std::max(1, static_cast<int>(std::lround(widthPx * size_.y / size_.x)));
}

void ArtGallery::Build(Engine::World& w) const {
    Engine::GameObject* camObj = w.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetLocalPosition({size_.x * 0.5f, -size_.y * 0.5f, -10});
    auto* cam = camObj->AddComponent<Engine::Camera>();
    // The orthographic size is half the visible height. The full width fits as well when the
    // picture has the proportions HeightFor gives.
    cam->orthographicSize = size_.y * 0.5f;
    cam->backgroundColor = {0.953f, 0.914f, 0.847f, 1};

    Engine::GameObject* sheet = w.CreateObject("Gallery");
    auto& sprites = Engine::SpriteLibrary::Of(w);
    int index = 0;
    for (const Cell& c : cells_) {
        if (c.kind == Cell::Kind::Heading) {
            AddLabel(w, sheet, c.label, c.center, 40, Engine::TextAlign::Left);
            continue;
        }
        Engine::GameObject* cell = w.CreateObject(fmt::format("Cell{}", index++), sheet);
        // Centres the name in the strip just under the art box.
        AddLabel(w, cell, c.label, {c.center.x, c.center.y - c.size.y * 0.5f - kLabel * 0.5f}, 16, Engine::TextAlign::Center);
        Engine::GameObject* art = w.CreateObject(c.kind == Cell::Kind::Sprite ? c.path : c.path + "/" + c.animation, cell);
        // Starts inside out so the first corner sets both bounds. If no corner arrives, lo stays
        // above hi, which the check further down relies on.
        Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        auto grow = [&](const Engine::Sprite& s, const Engine::Affine& m) {
            Vec2 sz = s.Size();
            // The pivot is a fraction of the size and sits at the local origin. All four corners
            // are mapped because a rotated sprite can have its extremes at any of them.
            Vec2 a{-s.pivot.x * sz.x, -s.pivot.y * sz.y};
            for (Vec2 corner : {a, Vec2{a.x + sz.x, a.y}, Vec2{a.x, a.y + sz.y}, Vec2{a.x + sz.x, a.y + sz.y}}) {
                Vec2 p = m.Apply(corner);
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        };
        if (c.kind == Cell::Kind::Sprite) {
            auto* sr = art->AddComponent<Engine::SpriteRenderer>();
            sr->sprite = c.path;
            grow(*sprites.Get(w, c.path), Engine::Affine{});
        } else {
            auto* sa = art->AddComponent<Engine::SkeletonAnimation>();
            sa->skeleton = c.path;
            sa->skin = c.skin;
            sa->Initialize();
            // Frozen at its moment: the component's own updates add nothing.
            sa->timeScale = 0;
            if (!c.animation.empty() && sa->SetAnimation(c.animation, true)) {
                // The order matters: advance the animation clock, write the pose into the
                // skeleton, then update the world transforms that the measuring below depends on.
                sa->GetAnimationState()->Update(c.time);
                sa->GetAnimationState()->Apply(*sa->GetSkeleton());
                sa->GetSkeleton()->UpdateWorldTransform();
            }
            sa->ForEachAttachment([&](const Engine::Sprite& s, const Engine::Affine& m, Engine::Color) { grow(s, m); });
        }
        if (lo.x > hi.x) continue;  // nothing visible at this moment
        // Big art shrinks to its box; small art keeps its size so proportions stay honest.
        Vec2 extent{hi.x - lo.x, hi.y - lo.y};
        // Art of 4 by 2 in a 1.4 by 1.35 box gets min(1, 0.35, 0.675) = 0.35. The 1e-3 floor
        // avoids dividing by zero for flat art.
        float scale = std::min({1.0f, c.size.x / std::max(extent.x, 1e-3f), c.size.y / std::max(extent.y, 1e-3f)});
        Vec2 mid{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
        art->transform().SetLocalScale({scale, scale, 1});
        // Scaling happens about the art's origin, not its middle, so the scaled middle is
        // subtracted to land it on the cell centre. With mid.x 2, scale 0.35 and centre 1.1, the x
        // position is 0.4.
        art->transform().SetLocalPosition({c.center.x - mid.x * scale, c.center.y - mid.y * scale});
    }
}

}  // namespace Host
