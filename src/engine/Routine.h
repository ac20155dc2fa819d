#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class World;

// What a step routine may wait for.
struct NextFrame {};
struct WaitFixedStep {};
struct WaitSeconds { float seconds; };
struct WaitSecondsRealtime { float seconds; };
struct WaitUntil { std::function<bool()> predicate; };
struct EndOfFrame {};

enum class WaitKind : uint8_t { None, NextFrame, FixedStep, Seconds, Realtime, Until, EndOfFrame };

// Scheduling state shared by a routine and every routine it awaits.
struct RoutineTask {
    std::coroutine_handle<> root;   // owned; destroyed by the scheduler
    std::coroutine_handle<> leaf;   // innermost suspended frame, resumed next
    RoutineTask* redirect = nullptr;  // set when this routine is awaited by another
    WaitKind wait = WaitKind::None;
    int64_t stamp = 0;          // frame or fixed-step count when the wait began
    double until = 0;           // for timed waits
    std::function<bool()> predicate;
    Component* owner = nullptr;
    bool done = false;
    bool cancelled = false;
    // A child routine finished: its parent (now the leaf) goes on at once.
    // The scheduler resumes it rather than the child's final step, so no
    // compiler needs tail calls to keep deep chains off the stack.
    bool continueNow = false;
    bool running = false;
    bool scheduled = false;

    RoutineTask* Resolve() {
        RoutineTask* t = this;
        while (t->redirect) t = t->redirect;
        return t;
    }
};

// A step routine: a C++20 coroutine that runs synchronously until its first
// wait. Start it on a component (Component::StartRoutine) or await it from
// another routine; a routine that is neither is dropped at its first wait.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct WaitAwaiter {
        WaitKind kind;
        double amount = 0;
        std::function<bool()> predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        ~ChildAwaiter() { if (child) child.destroy(); }
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept;
        void await_resume() {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };

    struct promise_type {
        std::shared_ptr<RoutineTask> task = std::make_shared<RoutineTask>();
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame) { return {WaitKind::NextFrame, 0, {}}; }
        WaitAwaiter await_transform(WaitFixedStep) { return {WaitKind::FixedStep, 0, {}}; }
        WaitAwaiter await_transform(WaitSeconds w) { return {WaitKind::Seconds, w.seconds, {}}; }
        WaitAwaiter await_transform(WaitSecondsRealtime w) { return {WaitKind::Realtime, w.seconds, {}}; }
        WaitAwaiter await_transform(WaitUntil w) { return {WaitKind::Until, 0, std::move(w.predicate)}; }
        WaitAwaiter await_transform(EndOfFrame) { return {WaitKind::EndOfFrame, 0, {}}; }
        ChildAwaiter await_transform(Routine&& child) { return {child.Release()}; }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() { if (handle_) { handle_.destroy(); handle_ = {}; } }
    Handle handle_;
};

// A started routine; lets its starter ask whether it finished or stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineTask> t) : task_(std::move(t)) {}
    bool IsRunning() const { return task_ && !task_->done && !task_->cancelled; }
    bool IsDone() const { return !task_ || task_->done; }
    void Stop();
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineTask>& Task() const { return task_; }

private:
    std::shared_ptr<RoutineTask> task_;
};

// Owns every started routine of one world and resumes them in frame order.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Component* owner);
    static void Cancel(RoutineTask& task);

    void RunFixedStep(int64_t fixedStep);
    void RunAfterUpdate(int64_t frame, double time, double unscaledTime);
    void RunEndOfFrame();
    size_t ActiveCount() const;

private:
    using TaskList = std::vector<std::shared_ptr<RoutineTask>>;
    void Enqueue(std::shared_ptr<RoutineTask> task);
    void Resume(const std::shared_ptr<RoutineTask>& task);
    template <class Ready>
    void Process(TaskList& list, Ready ready);

    World& world_;
    TaskList nextFrame_, fixedStep_, seconds_, realtime_, until_, endOfFrame_;
};

}  // namespace Engine
