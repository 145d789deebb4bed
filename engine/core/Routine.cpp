/*
 * Runs coroutine routines for behaviours and resumes them when their waits end. Start takes over
 * the coroutine frame and runs it to its first wait; SuspendOn records that wait in the
 * RoutineTask, and the three phase calls resume the tasks that Due accepts. A routine awaiting
 * another forms a chain in which the task's leaf is the one to resume. Finish frees the chain, and
 * finished tasks leave the list at the end of the next phase call.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    // A nested routine hands control straight back to its awaiting parent, which becomes the leaf
    // again; a root marks the task done and returns to Resume.
    if (p.parent) {
        p.task->leaf = p.parent;
        return p.parent;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::NestedAwaiter::~NestedAwaiter() {
    // The awaiter lives in the parent's frame, so destroying a suspended root also frees the
    // routines nested below it.
    if (child) child.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    // The child needs the task before it runs, because its own waits look it up in SuspendOn.
    child.promise().task = task;
    child.promise().parent = parent;
    task->leaf = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    // Raises the child's failure inside the parent, which may catch it; otherwise it climbs to the
    // root, where Resume logs it.
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

bool RoutineHandle::IsRunning() const {
    auto task = task_.lock();
    return task && !task->done && !task->stopped;
}

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until) {
    RoutineTask* task = h.promise().task;
    const TimeState& time = task->owner->GetWorld().GetTimeState();
    task->wait = kind;
    // Recording the current frame keeps a timed wait from ending in the frame it began:
    // WaitSeconds(0) at frame 10 resumes at frame 11 or later.
    task->afterFrame = time.frameCount;
    task->afterStep = time.physicsStepCount;
    if (kind == WaitKind::Seconds)
        task->wakeTime = (time.inFixedStep ? time.fixedTime : time.time) + seconds;
    else if (kind == WaitKind::RealSeconds)
        task->wakeTime = time.realtimeSinceStartup + seconds;
    task->until = std::move(until);
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : tasks_)
        if (task->root) task->root.destroy();
}

std::shared_ptr<RoutineTask> RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    auto task = std::make_shared<RoutineTask>();
    task->root = routine.Release();
    if (!task->root) return nullptr;
    task->leaf = task->root;
    task->owner = &owner;
    task->root.promise().task = task.get();
    std::erase_if(owner.routines_, [](auto& t) { return t->done || t->stopped; });
    owner.routines_.push_back(task);
    tasks_.push_back(task);
    // Runs the body up to its first wait before returning, so the task may already be done.
    Resume(*task);
    return task;
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineTask>& task) {
    if (!task || task->done) return;
    task->stopped = true;
    // A routine that stops itself is still executing, and its frame must not be destroyed then;
    // Resume finishes it after it suspends.
    if (!task->running) Finish(*task);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) { Stop(handle.task_.lock()); }

void RoutineScheduler::Stop(const Behaviour& caller, const RoutineHandle& handle) {
    auto task = handle.task_.lock();
    // An ended routine may have outlived its owner: read the owner only while it runs.
    if (!task || task->done || task->stopped) return;
    if (task->owner != &caller) {
        Log::Error("StopRoutine on '" + caller.Owner().Name() + "' cannot stop a routine started by '" +
                   task->owner->Owner().Name() + "'; call it on the behaviour that started the routine");
        return;
    }
    Stop(task);
}

void RoutineScheduler::Resume(RoutineTask& task) {
    if (task.stopped || task.done) return;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (task.root.done()) {
        task.done = true;
        if (auto e = task.root.promise().exception) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                Log::Error("Routine on '" + task.owner->Owner().Name() + "' failed: " + ex.what());
            } catch (...) {
                Log::Error("Routine on '" + task.owner->Owner().Name() + "' failed");
            }
        }
    }
    if (task.done || task.stopped) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    task.done = true;
    if (task.root) {
        // Clearing root first makes a second Finish harmless; ResumeWhere calls it again for tasks
        // that already ended.
        auto root = std::exchange(task.root, {});
        task.leaf = {};
        root.destroy();
    }
}

bool RoutineScheduler::Due(const RoutineTask& task) const {
    const TimeState& time = world_.GetTimeState();
    bool laterFrame = time.frameCount > task.afterFrame;
    switch (task.wait) {
        case WaitKind::Frame: return laterFrame;
        case WaitKind::Seconds: return laterFrame && time.time >= task.wakeTime;
        case WaitKind::RealSeconds: return laterFrame && time.realtimeSinceStartup >= task.wakeTime;
        case WaitKind::Until: return laterFrame && task.until && task.until();
        // The call to ResumeEndOfFrame is itself the condition.
        case WaitKind::EndOfFrame: return true;
        case WaitKind::PhysicsStep: return time.physicsStepCount > task.afterStep;
    }
    return false;
}

void RoutineScheduler::ResumeWhere(bool (*phase)(WaitKind)) {
    // Routines started during the pass have already run to their first wait, so the fixed count
    // leaves them for the next pass.
    size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        // The list only shrinks below, so the task outlives its resumption even
        // when the routine starts others (which may move the list's storage).
        RoutineTask* task = tasks_[i].get();
        if (!task->done && !task->stopped && phase(task->wait) && Due(*task)) Resume(*task);
    }
    std::erase_if(tasks_, [this](auto& t) {
        if (!t->done && !t->stopped) return false;
        Finish(*t);
        return true;
    });
}

void RoutineScheduler::ResumeFrameWaits() {
    ResumeWhere([](WaitKind k) {
        return k == WaitKind::Frame || k == WaitKind::Seconds || k == WaitKind::RealSeconds ||
               k == WaitKind::Until;
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere([](WaitKind k) { return k == WaitKind::EndOfFrame; });
}

void RoutineScheduler::ResumePhysicsStep() {
    ResumeWhere([](WaitKind k) { return k == WaitKind::PhysicsStep; });
}

}  // namespace engine
