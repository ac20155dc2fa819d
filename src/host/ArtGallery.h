#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace Host {

// One contact sheet of all the art: every sprite under Sprites/, then every
// animation of every skeleton under Skeletons/ frozen at a few points of its
// timeline (and each of its skins once), with labels, so the art can be
// reviewed at a glance.
class ArtGallery {
public:
    static constexpr const char* kSceneName = "ArtGallery";
    static constexpr int kPosesPerAnimation = 4;

    struct Cell {
        enum class Kind { Sprite, Pose, Heading };
        Kind kind = Kind::Sprite;
        std::string path;       // sprite or skeleton resource path
        std::string skin;       // poses: the skin shown ("" for default)
        std::string animation;  // poses: "" shows the setup pose
        float time = 0;         // poses: seconds into the animation
        std::string label;
        Engine::Vec2 center;    // world units
        Engine::Vec2 size;      // the box the art is fitted into
    };

    // Lays out the content of the world's resources; throws ContentError on a broken skeleton.
    static ArtGallery Plan(Engine::World& world);

    // Registers the scene that builds this sheet with a camera framing it whole.
    void Register(Engine::World& world) const;
    // Builds the sheet into the active scene now.
    void Build(Engine::World& world) const;

    const std::vector<Cell>& Cells() const { return cells_; }
    Engine::Vec2 Size() const { return size_; }  // world units
    // Picture height for a picture this wide that shows the whole sheet.
    int HeightFor(int widthPx) const;

private:
    std::vector<Cell> cells_;
    Engine::Vec2 size_;
};

}  // namespace Host
