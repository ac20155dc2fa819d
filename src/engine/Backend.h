#pragma once

namespace Engine {

class World;

// What the world needs of a platform: input before the frame, drawing after
// LateUpdate. The headless backend does nothing and never asks to quit.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void PollEvents(World&) {}
    virtual void Draw(World&) {}
    virtual bool QuitRequested() const { return false; }
    virtual bool IsHeadless() const { return true; }
};

class HeadlessBackend final : public Backend {};

}  // namespace Engine
