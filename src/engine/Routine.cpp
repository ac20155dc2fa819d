/*
 * Runs coroutines as tasks parked in one list for each kind of wait. Suspending records in the
 * task which coroutine to resume, its leaf, and what it waits for; the scheduler files the task by
 * that wait, and a later pass resumes the leaf once its condition holds. A routine that awaits
 * another shares one task with it, so a whole chain of nested routines is scheduled as a single
 * entry.
 */
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/World.h"

namespace Engine {

// A finished child does not resume its parent here. It makes the parent the leaf and sets
// continueNow, and the loop in Resume carries on with the parent in the same pass. A root has no
// continuation and ends the task.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        RoutineTask* t = p.task->Resolve();
        t->leaf = p.continuation;
        t->continueNow = true;
        return;
    }
    p.task->done = true;
}

void Routine::WaitAwaiter::await_suspend(Handle h) noexcept {
    RoutineTask* t = h.promise().task->Resolve();
    t->leaf = h;
    t->wait = kind;
    t->predicate = std::move(predicate);
    World* w = World::Current();
    if (!w) return;
    const Time& time = w->GetTime();
    switch (kind) {
        case WaitKind::FixedStep: t->stamp = w->FixedStepCount(); break;
        // The frame stamp is kept beside the deadline so that even a zero-second wait begun in
        // frame 10 resumes in frame 11 at the earliest.
        case WaitKind::Seconds: t->until = time.TimeSinceStart() + amount; t->stamp = time.FrameCount(); break;
        case WaitKind::Realtime: t->until = time.UnscaledTime() + amount; t->stamp = time.FrameCount(); break;
        default: t->stamp = time.FrameCount(); break;
    }
}

void Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.continuation = parent;
    RoutineTask* parentTask = parent.promise().task->Resolve();
    // The child may itself be waiting on a deeper routine, so its task's leaf is taken over rather
    // than the child's own handle.
    RoutineTask* childTask = cp.task.get();
    // The child already chose its wait while running synchronously; the parent's
    // task takes it over and the child's state now forwards to the parent's.
    parentTask->leaf = childTask->leaf;
    parentTask->wait = childTask->wait;
    parentTask->stamp = childTask->stamp;
    parentTask->until = childTask->until;
    parentTask->predicate = std::move(childTask->predicate);
    childTask->redirect = parentTask;
}

void RoutineHandle::Stop() {
    if (task_) RoutineScheduler::Cancel(*task_);
}

RoutineScheduler::~RoutineScheduler() {
    for (TaskList* list : {&nextFrame_, &fixedStep_, &seconds_, &realtime_, &until_, &endOfFrame_})
        for (auto& t : *list) Cancel(*t);
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::shared_ptr<RoutineTask> task = h.promise().task;
    if (h.done()) {
        // The exception lives in the promise, which is destroyed with the coroutine, so it is
        // copied out first and then rethrown to the caller of Start.
        std::exception_ptr ex = h.promise().exception;
        h.destroy();
        if (ex) std::rethrow_exception(ex);
        return RoutineHandle(task);
    }
    task->root = h;
    task->owner = owner;
    // A leaf set during the first run may belong to a nested child and must be kept.
    if (!task->leaf) task->leaf = h;
    Enqueue(task);
    return RoutineHandle(task);
}

void RoutineScheduler::Cancel(RoutineTask& task) {
    if (task.done || task.cancelled) return;
    // Set before the destroy below, so a destructor in the coroutine that cancels this task again
    // returns early. The list entry stays until a later pass drops it.
    task.cancelled = true;
    // A routine that stops itself (e.g. by disabling its own component) is
    // destroyed once it has suspended, never while it runs.
    if (!task.running && task.root) {
        auto root = task.root;
        task.root = {};
        root.destroy();
    }
}

void RoutineScheduler::Enqueue(std::shared_ptr<RoutineTask> task) {
    switch (task->wait) {
        case WaitKind::NextFrame: nextFrame_.push_back(std::move(task)); break;
        case WaitKind::FixedStep: fixedStep_.push_back(std::move(task)); break;
        case WaitKind::Seconds: seconds_.push_back(std::move(task)); break;
        case WaitKind::Realtime: realtime_.push_back(std::move(task)); break;
        case WaitKind::Until: until_.push_back(std::move(task)); break;
        case WaitKind::EndOfFrame: endOfFrame_.push_back(std::move(task)); break;
        case WaitKind::None: nextFrame_.push_back(std::move(task)); break;
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
    task->running = true;
    task->wait = WaitKind::None;
    task->predicate = nullptr;
    do {
        task->continueNow = false;
        task->leaf.resume();
    } while (task->continueNow && !task->cancelled);
    task->running = false;
    // Also reached when the routine was cancelled while it ran: it has suspended by now, so the
    // destroy that Cancel put off happens here.
    if (task->done || task->cancelled) {
        std::exception_ptr ex;
        if (task->root) {
            ex = Routine::Handle::from_address(task->root.address()).promise().exception;
            auto root = task->root;
            task->root = {};
            root.destroy();
        }
        task->done = true;
        if (ex) std::rethrow_exception(ex);
        return;
    }
    Enqueue(task);
}

template <class Ready>
void RoutineScheduler::Process(TaskList& list, Ready ready) {
    if (list.empty()) return;
    // Emptying the list first means routines that start or wait again during this pass land in the
    // list, not in the batch being walked, and are left for a later call.
    TaskList current;
    current.swap(list);
    TaskList keep;
    keep.reserve(current.size());
    for (size_t i = 0; i < current.size(); ++i) {
        auto& t = current[i];
        if (t->cancelled || t->done) continue;
        if (!ready(*t)) { keep.push_back(std::move(t)); continue; }
        try {
            Resume(t);
        } catch (...) {
            // Keep the ones not yet looked at so an exception loses nothing else.
            for (size_t j = i + 1; j < current.size(); ++j) keep.push_back(std::move(current[j]));
            for (auto& k : keep) list.push_back(std::move(k));
            throw;
        }
    }
    // Waiting routines keep their order ahead of ones that started waiting during this pass.
    if (!keep.empty()) {
        keep.insert(keep.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        list.swap(keep);
    }
}

void RoutineScheduler::RunFixedStep(int64_t fixedStep) {
    Process(fixedStep_, [&](RoutineTask& t) { return t.stamp < fixedStep; });
}

void RoutineScheduler::RunAfterUpdate(int64_t frame, double time, double unscaledTime) {
    // A routine resumed by one pass can join a list that a later pass walks in the same call. Its
    // stamp then equals the frame, so it is not resumed twice.
    Process(nextFrame_, [&](RoutineTask& t) { return t.stamp < frame; });
    Process(seconds_, [&](RoutineTask& t) { return t.stamp < frame && time >= t.until; });
    Process(realtime_, [&](RoutineTask& t) { return t.stamp < frame && unscaledTime >= t.until; });
    Process(until_, [&](RoutineTask& t) { return t.stamp < frame && (!t.predicate || t.predicate()); });
}

void RoutineScheduler::RunEndOfFrame() {
    // Needs no stamp: a routine that waits for the end of frame again joins the emptied list and
    // runs at the next call.
    Process(endOfFrame_, [](RoutineTask&) { return true; });
}

size_t RoutineScheduler::ActiveCount() const {
    // Cancelled tasks can still sit in the lists, so they are skipped. Tasks held by a running
    // Process are in its local lists and are not counted.
    size_t n = 0;
    for (const TaskList* list : {&nextFrame_, &fixedStep_, &seconds_, &realtime_, &until_, &endOfFrame_})
        for (auto& t : *list)
            if (!t->cancelled && !t->done) ++n;
    return n;
}

}  // namespace Engine
