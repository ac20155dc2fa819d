#pragma once
// Checks, every few frames of a run, that the layout the marks left is what a
// layout from scratch of the same tree gives: a change that marked nothing
// shows up as a rectangle in the wrong place.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace TestSupport {

class LayoutAudit final : public Engine::System {
public:
    explicit LayoutAudit(int everyFrames) : every_(everyFrames) {}

    int audits = 0, mismatches = 0;
    std::string firstMismatch;

    void Tick(Engine::World& world) override {
        if (++frame_ % every_ != 0) return;
        ++audits;
        Engine::Canvas::RefreshAll(world);  // what this frame's interface sees
        for (Engine::Canvas* canvas : Engine::Canvas::DrawOrder(world)) {
            std::vector<Engine::RectTransform*> rects;
            canvas->gameObject().GetComponentsInChildren<Engine::RectTransform>(rects);
            std::vector<std::array<Engine::Vec2, 4>> marked;
            for (auto* r : rects) marked.push_back(r->WorldCorners());
            Engine::Layout::RebuildAll(canvas->gameObject());
            for (size_t i = 0; i < rects.size(); ++i) {
                const auto full = rects[i]->WorldCorners();
                for (int k = 0; k < 4; ++k) {
                    if (std::fabs(full[k].x - marked[i][k].x) < 0.01f && std::fabs(full[k].y - marked[i][k].y) < 0.01f) continue;
                    if (mismatches++ == 0)
                        firstMismatch = "frame " + std::to_string(world.GetTime().FrameCount()) + ": " + rects[i]->gameObject().Path() +
                                        " corner " + std::to_string(k) + " at (" + std::to_string(marked[i][k].x) + ", " +
                                        std::to_string(marked[i][k].y) + "), from scratch (" + std::to_string(full[k].x) + ", " +
                                        std::to_string(full[k].y) + ")";
                    break;
                }
            }
        }
    }

private:
    int every_;
    int frame_ = 0;
};

}  // namespace TestSupport
