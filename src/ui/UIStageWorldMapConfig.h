#pragma once

namespace Engine {
class GameObject;
}

namespace Quill::Whiskerdom::UI {

// How far the road is lit, and where the marker stands, when the node at
// _Index is the furthest the player has reached. Drawn to match the map's art.
struct UIStageWorldMapConfig {
    int _Index = 0;
    float _FillSize = 0;
    Engine::GameObject* _Point = nullptr;
};

}  // namespace Quill::Whiskerdom::UI
