/*
 * Owns the scenes, systems and backend and drives them through one frame: clock, events, fixed
 * steps, updates, routines, systems, late updates, drawing, then queued destroys and a scene
 * switch. Components enter the per-frame lists when they go live and leave a null gap when they go
 * dormant, so callbacks can change the world in the middle of a pass. Destroy and LoadScene only
 * record a request; the work is done near the end of the frame, when no pass is running.
 */
#include "engine/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Backend.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Engine {

namespace {
// One per thread, so worlds on different threads do not replace each other's current world.
thread_local World* g_current = nullptr;
}

World::World(WorldOptions options)
    : options_(std::move(options)),
      clock_(options_.clock ? std::move(options_.clock) : std::make_unique<SystemClock>()),
      random_(options_.seed),
      resources_(options_.contentDir),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      backend_(std::make_unique<HeadlessBackend>()),
      activeScene_(std::make_unique<Scene>("Untitled")),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    log_.SetEcho(options_.echoLog);
    previousCurrent_ = g_current;
    g_current = this;
}

World::~World() {
    World* prev = g_current;
    // Callbacks during teardown that ask for the current world must get this one, even if another
    // was current.
    g_current = this;
    shuttingDown_ = true;
    // Tear down with callbacks so components can let go of what they hold.
    for (Scene* s : {activeScene_.get(), persistentScene_.get()}) {
        while (!s->roots_.empty()) DestroyNow(s->roots_.back().get());
    }
    // The backend goes before the systems: it unhooks itself from them (audio output, text metrics).
    backend_.reset();
    routines_.reset();
    systemBySlot_.clear();
    systems_.clear();
    // If this world was current, the one from before its construction returns; otherwise the
    // current world stays as it was.
    g_current = (prev == this) ? previousCurrent_ : prev;
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// Null installs the headless backend, so Frame can use backend_ without a test.
void World::SetBackend(std::unique_ptr<Backend> b) { backend_ = b ? std::move(b) : std::make_unique<HeadlessBackend>(); }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    TouchHierarchy();
    if (parent) {
        raw->parent_ = parent;
        // A child takes its parent's scene, so one created under a persistent object is persistent
        // too.
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(obj));
    } else {
        raw->scene_ = activeScene_.get();
        activeScene_->roots_.push_back(std::move(obj));
    }
    raw->RefreshActive();
    return raw;
}

// Queues the object and leaves it alive until RunDestroys. The pending flag keeps a second call
// from queuing it again.
void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyPending_ || obj->destroyed_) return;
    obj->destroyPending_ = true;
    destroyObjects_.emplace_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    destroyComponents_.emplace_back(c);
}

// Frees the object before returning, so the caller's pointer is dangling afterwards.
void World::DestroyImmediate(GameObject* obj) {
    if (obj && !obj->destroyed_) DestroyNow(obj);
}

// Moves the whole tree that contains the object, starting from its topmost ancestor, because
// scenes own roots only.
void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    TouchHierarchy();
    while (obj->parent_) obj = obj->parent_;
    if (obj->scene_ == persistentScene_.get()) return;
    auto self = obj->DetachFromParent();
    if (!self) return;
    // Every descendant stores its own scene pointer, so each one has to be updated.
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = persistentScene_.get();
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    persistentScene_->roots_.push_back(std::move(self));
}

// Goes root by root and tests a root's own name before its descendants. An inactive root is
// skipped with everything below it.
static GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) {
    for (auto& g : list) {
        if (!g->ActiveInHierarchy()) continue;
        if (g->Name() == name) return g.get();
        if (GameObject* found = g->FindDeep(name); found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
}

// A match in the active scene wins over one in the persistent scene.
GameObject* World::Find(std::string_view name) const {
    if (GameObject* g = FindIn(activeScene_->roots_, name)) return g;
    return FindIn(persistentScene_->roots_, name);
}

// Wakes the object's own components before its children, so a parent's Awake and OnEnable come
// first.
void World::Activate(GameObject* obj) {
    obj->activeInHierarchy_ = true;
    // Snapshot: callbacks may add components or children.
    std::vector<Component*> comps;
    comps.reserve(obj->components_.size());
    for (auto& c : obj->components_) comps.push_back(c.get());
    for (Component* c : comps) {
        // Asked again for each component, since an earlier callback may have switched the object
        // off.
        if (!obj->activeInHierarchy_) return;
        if (c->destroyed_) continue;
        // Runs once in a component's life, even if it is disabled. The flag is set first so that a
        // nested activation cannot call Awake twice.
        if (!c->awoken_) { c->awoken_ = true; c->Awake(); }
        if (c->enabled_ && !c->live_ && obj->activeInHierarchy_ && !c->destroyed_) GoLive(c);
    }
    std::vector<GameObject*> kids;
    for (auto& ch : obj->children_) kids.push_back(ch.get());
    // A child that a callback moved to another parent is left alone.
    for (GameObject* ch : kids)
        if (ch->parent_ == obj) ch->RefreshActive();
}

// Handles the children before the object's own components, the reverse of Activate.
void World::Deactivate(GameObject* obj) {
    obj->activeInHierarchy_ = false;
    std::vector<GameObject*> kids;
    for (auto& ch : obj->children_) kids.push_back(ch.get());
    for (GameObject* ch : kids)
        if (ch->parent_ == obj) ch->RefreshActive();
    std::vector<Component*> comps;
    for (auto& c : obj->components_) comps.push_back(c.get());
    for (Component* c : comps)
        if (c->live_) GoDormant(c);
}

namespace {

// The stored index lets Leave find the slot without a search.
void Join(std::vector<Component*>& list, Component* c, int32_t& index) {
    index = static_cast<int32_t>(list.size());
    list.push_back(c);
}

// Leaves a gap so a pass over the list keeps its places; compacted at the end of the frame.
bool Leave(std::vector<Component*>& list, Component* c, int32_t& index) {
    // The slot must really hold this component; for a list it never joined, the index does not
    // match and nothing is cleared.
    const bool there = index >= 0 && static_cast<size_t>(index) < list.size() && list[index] == c;
    if (there) list[index] = nullptr;
    index = -1;
    return there;
}

// Calls hook on every component of the list as it is at the start; ones added meanwhile wait for the next pass.
template <class Hook>
void CallEach(const std::vector<Component*>& list, Hook hook) {
    // Access is by index because a hook may append to the list and reallocate it. Null entries are
    // components that left.
    for (size_t i = 0, n = list.size(); i < n; ++i)
        if (Component* c = list[i]) (c->*hook)();
}

}  // namespace

void World::GoLive(Component* c) {
    c->live_ = true;
    Join(updateList_, c, c->updateIndex_);
    // The mask is read here only, so a change to it takes effect the next time the component goes
    // live. A mask of 5 joins lists 0 and 2, which Frame runs as FixedUpdate and LateUpdate.
    const uint8_t hooks = c->FrameHooks();
    for (int h = 0; h < kFrameHookCount; ++h)
        if (hooks & (1 << h)) Join(hookLists_[h], c, c->hookIndex_[h]);
    ++liveCount_;
    // Start is put off until RunStarts, while OnEnable runs at once with the component already in
    // its lists.
    if (!c->started_) pendingStart_.emplace_back(c);
    c->OnEnable();
}

// Leaves the lists before OnDisable, so a pass already under way will not call the component
// again.
void World::GoDormant(Component* c) {
    c->live_ = false;
    if (Leave(updateList_, c, c->updateIndex_)) updateListDirty_ = true;
    for (int h = 0; h < kFrameHookCount; ++h) Leave(hookLists_[h], c, c->hookIndex_[h]);
    --liveCount_;
    c->StopAllRoutines();
    c->OnDisable();
}

// Closes the gaps in order: [A, null, B] becomes [A, B] and B's index goes from 2 to 1. It must
// not run during a pass, where entries would shift under the loop counter.
void World::CompactUpdateList() {
    if (!updateListDirty_) return;
    // Whoever left a hook list also left the update list, so one flag serves them all.
    auto compact = [](std::vector<Component*>& list, auto indexOf) {
        size_t w = 0;
        for (Component* c : list) {
            if (!c) continue;
            indexOf(c) = static_cast<int32_t>(w);
            list[w++] = c;
        }
        list.resize(w);
    };
    compact(updateList_, [](Component* c) -> int32_t& { return c->updateIndex_; });
    for (int h = 0; h < kFrameHookCount; ++h) compact(hookLists_[h], [h](Component* c) -> int32_t& { return c->hookIndex_[h]; });
    updateListDirty_ = false;
}

void World::RunStarts() {
    // Repeats because a Start may bring more components to life; those go into the emptied queue,
    // not the batch being walked.
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& w : batch) {
            Component* c = w.Get();
            // A component that went dormant before its Start is dropped here, and GoLive queues it
            // again later.
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void World::KillTargets(GameObject* obj) {
    if (systems_.empty()) return;
    for (auto& s : systems_) s->KillTarget(obj);
    for (auto& c : obj->components_)
        for (auto& s : systems_) s->KillTarget(c.get());
}

// OnDisable comes first, then OnDestroy, and then the systems drop what refers to the component,
// all while its memory is still valid.
void World::DestroyNow(Component* c) {
    if (c->destroyed_) return;
    TouchHierarchy();
    GameObject* obj = c->owner_;
    if (c->live_) GoDormant(c);
    c->destroyed_ = true;
    // A component that never had Awake gets no OnDestroy.
    if (c->awoken_) c->OnDestroy();
    for (auto& s : systems_) s->KillTarget(c);
    auto& list = obj->components_;
    // Looked up after the callbacks, which may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Taken out before the erase, so the destructor runs when the list is whole again.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void World::DestroyNow(GameObject* obj) {
    if (obj->destroyed_) return;
    TouchHierarchy();
    // Deactivating the tree first puts the OnDisable calls ahead of the OnDestroy calls below.
    if (obj->activeInHierarchy_) Deactivate(obj);
    obj->destroyed_ = true;
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // The whole subtree is marked before any OnDestroy runs, so a callback that destroys a
        // relative returns early. Parents come before their descendants in the order.
        g->destroyed_ = true;
        order.push_back(g);
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    for (GameObject* g : order) {
        for (auto& c : g->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            c->StopAllRoutines();
            if (c->awoken_) c->OnDestroy();
        }
        KillTargets(g);
    }
    std::unique_ptr<GameObject> self = obj->DetachFromParent();
    // self goes out of scope here and frees the subtree.
}

void World::RunDestroys() {
    // An OnDestroy may queue further objects or components, so this repeats until both queues are
    // empty.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& w : comps)
            if (Component* c = w.Get()) DestroyNow(c);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& w : objs)
            if (GameObject* g = w.Get()) DestroyNow(g);
    }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, SceneBuilder builder) { sceneBuilders_[name] = std::move(builder); }

// Checks the name now so that the error reaches the caller. A second call in the same frame
// replaces the first.
void World::LoadScene(const std::string& name) {
    if (!sceneBuilders_.count(name)) throw std::runtime_error("Scene '" + name + "' is not registered");
    pendingScene_ = name;
}

void World::UnloadActiveScene() {
    while (!activeScene_->roots_.empty()) DestroyNow(activeScene_->roots_.back().get());
}

void World::LoadSceneNow(const std::string& name) {
    // Looked up before unloading, so an unknown name leaves the current scene intact.
    auto it = sceneBuilders_.find(name);
    if (it == sceneBuilders_.end()) throw std::runtime_error("Scene '" + name + "' is not registered");
    UnloadActiveScene();
    activeScene_->name_ = name;
    it->second(*this);
}

// ---------------------------------------------------------------- frame loop

void World::Frame(float unscaledDelta) {
    MakeCurrent();
    if (unscaledDelta < 0) unscaledDelta = 0;
    Time& t = time_;
    ++t.frameCount_;
    t.unscaledDeltaTime_ = unscaledDelta;
    t.unscaledTime_ += unscaledDelta;
    // The cap applies before the scale: a delta of 0.5 at scale 2 gives about 0.667, not 1.
    float scaled = std::min(unscaledDelta, Time::kMaximumDelta) * t.timeScale_;
    t.deltaTime_ = scaled;
    t.time_ += scaled;

    backend_->PollEvents(*this);

    // Fixed steps: as many whole steps as the scaled time allows.
    t.accumulator_ += scaled;
    const double fixed = t.fixedDeltaTime_;
    // With 0.05 accumulated and a step of 0.02, two steps run and 0.01 is left. The tolerance
    // accepts a sum that rounding left just short, and the test for a positive step prevents an
    // endless loop.
    while (t.accumulator_ + 1e-9 >= fixed && fixed > 0) {
        t.accumulator_ -= fixed;
        // Inside the loop, so that a component brought to life by one step gets Start before its
        // first FixedUpdate in the next.
        RunStarts();
        ++fixedSteps_;
        t.inFixedStep_ = true;
        t.fixedTime_ += fixed;
        CallEach(hookLists_[0], &Component::FixedUpdate);
        routines_->RunFixedStep(fixedSteps_);
        t.inFixedStep_ = false;
    }
    // The tolerance can leave a tiny negative remainder.
    if (t.accumulator_ < 0) t.accumulator_ = 0;

    RunStarts();
    CallEach(hookLists_[1], &Component::Update);

    routines_->RunAfterUpdate(t.frameCount_, t.time_, t.unscaledTime_);
    // By index: a system's tick (a click handler starting the first tween) may add a system.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Tick(*this);

    CallEach(hookLists_[2], &Component::LateUpdate);

    backend_->Draw(*this);
    routines_->RunEndOfFrame();

    // Waits until drawing and the end-of-frame routines are over, so none of them meets an object
    // freed by a queued destroy of this frame.
    RunDestroys();
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        // Emptied before the load, so a LoadScene call from the builder is kept for the end of the
        // next frame.
        pendingScene_.clear();
        LoadSceneNow(name);
    }
    // Follows the destroys and the scene switch, so their gaps are closed before the next frame.
    CompactUpdateList();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameEnd(*this);
    // Edges (pressed / released this frame) last exactly one frame.
    input_.BeginFrame();
}

void World::RunFrames(int frames, float unscaledDelta) {
    for (int i = 0; i < frames; ++i) Frame(unscaledDelta);
}

// The predicate is asked after each frame, not before the first; with no frames allowed the result
// is false.
bool World::RunUntil(int maxFrames, const std::function<bool()>& pred, float unscaledDelta) {
    for (int i = 0; i < maxFrames; ++i) {
        Frame(unscaledDelta);
        if (pred()) return true;
    }
    return false;
}

void World::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Weak handles, because a callback may destroy other components on the list; those gone or
    // dormant by their turn are skipped.
    std::vector<Weak<Component>> live;
    live.reserve(updateList_.size());
    for (Component* c : updateList_)
        if (c) live.emplace_back(c);
    for (auto& w : live)
        if (Component* c = w.Get(); c && c->live_) c->OnApplicationPause(paused);
}

}  // namespace Engine
