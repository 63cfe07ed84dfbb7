#pragma once
// Timed routines: C++20 coroutines started on a behaviour.
//
//   Routine Player::Intro() {
//       co_await Seconds(3);     // scaled game time
//       co_await NextFrame();
//       co_await Done(tween);    // engine/tween
//       co_await OtherRoutine(); // runs a nested routine to its end
//   }
//   StartRoutine(Intro());
//
// Starting runs the routine at once up to its first wait. Afterwards it
// resumes at step 5 of a frame, at most once per frame, and it ends when its
// behaviour's entity is deactivated or destroyed.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routine/FramePool.h"

namespace eng {

enum class WaitKind : uint8_t { None, Seconds, NextFrame, Until };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    /// What the innermost running routine is waiting for; kept on the outermost one.
    /// Small, as every frame carries one: the scheduler keeps when a Seconds wait
    /// ends, and an Until wait's condition stays in its awaiter, which lives in
    /// the waiting frame until that frame resumes.
    struct Wait {
        WaitKind kind = WaitKind::None;
        float seconds = 0;                            ///< requested wait of a Seconds wait
        const std::function<bool()>* until = nullptr;  ///< condition of an Until wait
    };

    struct promise_type {
        // Frames from the routine pool, so that routines started together lie together.
        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeFrame(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle h) noexcept {
                    promise_type& p = h.promise();
                    if (p.parent) {
                        p.root.promise().leaf = p.parent;
                        return p.parent;
                    }
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        Handle root;    ///< outermost routine of this chain
        Handle parent;  ///< routine that awaits this one, or none
        Handle leaf;    ///< on the root: the innermost routine, the one to resume
        Wait wait;      ///< on the root: what the leaf waits for
        std::exception_ptr exception;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine over to a scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a nested routine until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        promise_type& child = handle_.promise();
        child.parent = awaiting;
        child.root = child.parent.promise().root;
        child.root.promise().leaf = handle_;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
inline Routine::Wait& RootWait(Routine::Handle h) { return h.promise().root.promise().wait; }
}  // namespace detail

/// Waits `seconds` of scaled game time.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& w = detail::RootWait(h);
        w.kind = WaitKind::Seconds;
        w.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { detail::RootWait(h).kind = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

/// Waits until `condition` holds, checked once per frame at the routine step.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        auto& w = detail::RootWait(h);
        w.kind = WaitKind::Until;
        w.until = &condition;
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
