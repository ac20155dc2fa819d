#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace Engine {

class Backend;
class Component;
class GameObject;

// A per-frame service of the world (delayed calls, tweens, ...). Killed
// targets are objects or components being destroyed.
class System {
public:
    virtual ~System() = default;
    virtual void Tick(World&) {}
    // After everything else of a frame, scene changes included.
    virtual void FrameEnd(World&) {}
    virtual void KillTarget(const void*) {}
};

struct WorldOptions {
    uint32_t seed = 1;
    std::string contentDir;          // empty: the default content folder
    std::unique_ptr<Clock> clock;    // null: the system clock
    bool echoLog = true;
};

// The running game: its object tree, frame clock and services. Several worlds
// may exist (tests); the one last made current is reached through Current().
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    void MakeCurrent();

    // --- Objects ---
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroyed at the end of the frame (after every callback of this frame).
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* obj);
    void DontDestroyOnLoad(GameObject* obj);
    GameObject* Find(std::string_view name) const;  // first active object with this name
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : {activeScene_.get(), persistentScene_.get()})
            for (auto& r : s->roots_)
                if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfTypes<T>(includeInactive, out);
        return out;
    }
    // Several types in one walk of both scenes, each list as FindObjectsOfType gives it.
    template <class... T> void FindObjectsOfTypes(bool includeInactive, std::vector<T*>&... out) const {
        for (Scene* s : {activeScene_.get(), persistentScene_.get()})
            for (auto& r : s->roots_) r->CollectInChildren<T...>(includeInactive, out...);
    }

    // --- Scenes ---
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    // Takes effect at the end of the current frame; an unknown name throws.
    void LoadScene(const std::string& name);
    // Loads at once (for start-up and tests).
    void LoadSceneNow(const std::string& name);
    Scene& ActiveScene() { return *activeScene_; }
    Scene& PersistentScene() { return *persistentScene_; }

    // --- Frame loop ---
    // Runs one frame that took unscaledDelta seconds of real time.
    void Frame(float unscaledDelta);
    void RunFrames(int frames, float unscaledDelta = 1.0f / 70.0f);
    // Runs frames until pred() holds (checked after each frame); false if the
    // budget ran out first.
    bool RunUntil(int maxFrames, const std::function<bool()>& pred, float unscaledDelta = 1.0f / 70.0f);
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return paused_; }
    // True while the world tears down its objects (managers must not be re-made then).
    bool ShuttingDown() const { return shuttingDown_; }
    int64_t FixedStepCount() const { return fixedSteps_; }
    // Moves whenever an object is made, destroyed, moved in the tree, shown or
    // hidden, or a component is added, removed, enabled or disabled: anything
    // worked out from the shape of the tree stays true while it holds still.
    uint64_t HierarchyStamp() const { return hierarchyStamp_; }
    void TouchHierarchy() { ++hierarchyStamp_; }

    // --- Services ---
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Log& GetLog() { return log_; }
    Input& GetInput() { return input_; }
    Clock& GetClock() { return *clock_; }
    void SetClock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
    Random& GetRandom() { return random_; }
    Resources& GetResources() { return resources_; }
    RoutineScheduler& Routines() { return *routines_; }
    Backend& GetBackend() { return *backend_; }
    void SetBackend(std::unique_ptr<Backend> b);

    template <class T> T& AddSystem(std::unique_ptr<T> s) {
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T> T* GetSystem() const {
        // Asked for many times a frame: remembered per type after the first search.
        const size_t slot = SystemSlot<T>();
        if (slot < systemBySlot_.size() && systemBySlot_[slot]) return static_cast<T*>(systemBySlot_[slot]);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (slot >= systemBySlot_.size()) systemBySlot_.resize(slot + 1, nullptr);
                systemBySlot_[slot] = t;
                return t;
            }
        return nullptr;
    }

    // Per-world registry of singletons, keyed by type.
    template <class T> T* GetSingleton() const {
        auto it = singletons_.find(std::type_index(typeid(T)));
        return it == singletons_.end() ? nullptr : static_cast<T*>(it->second.Get());
    }
    template <class T> void SetSingleton(T* instance) {
        if (instance) singletons_[std::type_index(typeid(T))] = Weak<Component>(instance);
        else singletons_.erase(std::type_index(typeid(T)));
    }

    // Number of components that receive frame calls.
    size_t LiveComponentCount() const { return liveCount_; }

private:
    friend class GameObject;
    friend class Component;
    void Activate(GameObject* obj);
    void Deactivate(GameObject* obj);
    void GoLive(Component* c);
    void GoDormant(Component* c);
    void RunStarts();
    void RunDestroys();
    void DestroyNow(GameObject* obj);
    void DestroyNow(Component* c);
    void KillTargets(GameObject* obj);
    void CompactUpdateList();
    void UnloadActiveScene();

    WorldOptions options_;
    Time time_;
    Log log_;
    Input input_;
    std::unique_ptr<Clock> clock_;
    Random random_;
    Resources resources_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Backend> backend_;
    std::vector<std::unique_ptr<System>> systems_;
    // Systems are never removed before the world goes, so found ones stay valid.
    mutable std::vector<void*> systemBySlot_;
    static size_t NextSystemSlot() {
        static size_t next = 0;
        return next++;
    }
    template <class T> static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    std::unordered_map<std::type_index, Weak<Component>> singletons_;

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::map<std::string, SceneBuilder> sceneBuilders_;
    std::string pendingScene_;

    std::vector<Component*> updateList_;
    // The live components that override each frame hook, in the order they went live.
    std::vector<Component*> hookLists_[kFrameHookCount];
    size_t liveCount_ = 0;
    bool updateListDirty_ = false;
    std::vector<Weak<Component>> pendingStart_;
    std::vector<Weak<GameObject>> destroyObjects_;
    std::vector<Weak<Component>> destroyComponents_;
    int64_t fixedSteps_ = 0;
    uint64_t hierarchyStamp_ = 1;
    bool paused_ = false;
    bool shuttingDown_ = false;
    World* previousCurrent_ = nullptr;
};

}  // namespace Engine
