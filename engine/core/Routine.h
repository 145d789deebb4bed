#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class World;
struct RoutineTask;

// A timed sequence run by a behaviour: a C++20 coroutine that suspends on the
// waits below (or on another Routine, which runs to its end first).
class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    struct NestedAwaiter {
        Handle child;
        ~NestedAwaiter();
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{std::exchange(handle_, {})}; }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

enum class WaitKind { Frame, Seconds, RealSeconds, EndOfFrame, PhysicsStep, Until };

// A routine started on a behaviour, as the scheduler sees it.
struct RoutineTask {
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine that is suspended
    Behaviour* owner = nullptr;
    WaitKind wait = WaitKind::Frame;
    double wakeTime = 0;         // game or real seconds
    int64_t afterFrame = 0;      // resumes only in a later frame
    int64_t afterStep = 0;       // resumes only after a later physics step
    std::function<bool()> until;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

// Names a started routine so that it can be stopped; empty once it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : task_(std::move(task)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineTask> task_;
};

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until = {});

template <WaitKind Kind>
struct Wait {
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { SuspendOn(h, Kind, seconds, std::move(until)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes once this many seconds of scaled game time have passed.
inline auto WaitSeconds(double seconds) { return detail::Wait<WaitKind::Seconds>{seconds, {}}; }
// Resumes once this many seconds of real time have passed, whatever the time scale.
inline auto WaitRealSeconds(double seconds) {
    return detail::Wait<WaitKind::RealSeconds>{seconds, {}};
}
inline auto NextFrame() { return detail::Wait<WaitKind::Frame>{}; }
// Resumes after this frame has been rendered.
inline auto EndOfFrame() { return detail::Wait<WaitKind::EndOfFrame>{}; }
inline auto NextPhysicsStep() { return detail::Wait<WaitKind::PhysicsStep>{}; }
// Checks the condition once a frame, from the next frame on.
inline auto WaitUntil(std::function<bool()> condition) {
    return detail::Wait<WaitKind::Until>{0, std::move(condition)};
}
inline auto WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

// Runs every routine of one world.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    std::shared_ptr<RoutineTask> Start(Behaviour& owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineTask>& task);
    void Stop(const RoutineHandle& handle);
    // Stops the routine if `caller` started it; refuses with an error otherwise.
    void Stop(const Behaviour& caller, const RoutineHandle& handle);
    // Resumes every routine whose wait of this kind is over.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();
    void ResumePhysicsStep();
    size_t Count() const { return tasks_.size(); }

private:
    void Resume(RoutineTask& task);
    bool Due(const RoutineTask& task) const;
    void ResumeWhere(bool (*phase)(WaitKind));
    void Finish(RoutineTask& task);

    World& world_;
    std::vector<std::shared_ptr<RoutineTask>> tasks_;
};

}  // namespace engine
