#pragma once
// Routines: work spread over frames, written as C++20 coroutines and owned by a component.
//
//   Routine Blink() {
//       while (true) {
//           co_await WaitForSeconds(0.5f);        // game time
//           co_await WaitForSecondsRealtime(0.1f); // real time
//           co_await NextFrame();
//       }
//   }
//   RoutineHandle h = StartRoutine(Blink());
//
// Starting runs the routine synchronously up to its first wait. Every wait resumes in a later
// frame (or fixed step) than the one it began in, during the routine phase of the frame loop.
// A routine stops when stopped by handle, when its component is destroyed, or when its object
// is deactivated. Waiting routines cost no allocation per frame.
//
// GCC 12 destroys some temporaries twice: one handed to a routine's by-value parameter, a wait
// made in place in a co_await expression, a lambda's closure made there. So that nothing
// owning is one, the compiler refuses:
//   - a routine parameter of an owning type taken by value (or by non-const reference): take
//     it by const reference, start the routine in the statement that makes it, and copy what
//     it keeps before its first wait;
//   - awaiting an owning temporary: name the wait first (`auto w = ...; co_await w;`);
//   - a WaitUntil / WaitWhile predicate that owns what it captures: capture pointers.
// An owning type is one whose destructor does something (strings, std::function, Ref, ...).

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>

#include "engine/routines/PolledOperation.h"

namespace engine {

class Component;

namespace detail {
template <class T>
inline constexpr bool kOwning = !std::is_trivially_destructible_v<std::remove_cvref_t<T>>;

/// `T` is how the promise sees one parameter of a routine: by value and by reference alike.
template <class T, class U = std::remove_reference_t<T>>
constexpr void CheckRoutineParameter() {
    // A member routine's object comes this way too: one with virtual calls, or that cannot be
    // moved, is taken for that object (nobody hands those over by value).
    static_assert(
        !kOwning<U> || std::is_const_v<U> || std::is_polymorphic_v<U> || !std::is_move_constructible_v<U>,
        "a routine takes no owning value by value: take it by const reference and copy "
        "what it keeps before its first wait");
}
}  // namespace detail

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    RealSeconds,
    Until,
    FixedStep,
    EndOfFrame,
    Routine,
    Operation,
};

/// What a suspended routine waits for; lives in its promise.
struct WaitState {
    WaitKind kind = WaitKind::None;
    int frame = 0;       // frame in which the wait began
    long fixedStep = 0;  // fixed step in which it began
    double until = 0;    // deadline for Seconds / RealSeconds
    bool (*predicate)(void*) = nullptr;
    void* predicateState = nullptr;
    std::uint64_t routineId = 0;
    PolledOperation* operation = nullptr;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::uint64_t id = 0;
        /// Sees the routine's parameters (a member routine's object first) to refuse owning
        /// values.
        template <class... Parameters>
        explicit promise_type(Parameters&... /*parameters*/) noexcept {
            (detail::CheckRoutineParameter<Parameters>(), ...);
        }
        template <class Awaitable>
        Awaitable&& await_transform(Awaitable&& awaitable) noexcept {
            static_assert(std::is_lvalue_reference_v<Awaitable> || !detail::kOwning<Awaitable>,
                          "a routine awaits no owning temporary: name the wait first");
            return static_cast<Awaitable&&>(awaitable);
        }
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = o._handle;
            o._handle = nullptr;
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    /// Hands the coroutine over (to the scheduler).
    Handle Release() {
        Handle h = _handle;
        _handle = nullptr;
        return h;
    }

private:
    Handle _handle;
};

/// Names one started routine; reads as not running once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : _id(id) {}
    std::uint64_t id() const { return _id; }
    bool IsRunning() const;
    explicit operator bool() const { return _id != 0; }

    /// `co_await handle;` waits until that routine has ended or been stopped, resuming on a
    /// later frame, never synchronously.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}

private:
    std::uint64_t _id = 0;
};

namespace detail {
void Arm(WaitState& wait, WaitKind kind);
}

/// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { detail::Arm(h.promise().wait, WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled game time have passed.
struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of real time have passed. Re-armable: awaiting the same object
/// again starts a new wait of the same length.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the first routine phase, from the next frame on, in which `predicate()` holds.
/// The predicate owns nothing (it captures pointers or plain values).
template <class F>
struct WaitUntil {
    static_assert(!detail::kOwning<F>, "a wait's predicate owns nothing: capture pointers");
    explicit WaitUntil(F predicate) : predicate(std::move(predicate)) {}
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        WaitState& w = h.promise().wait;
        detail::Arm(w, WaitKind::Until);
        w.predicate = [](void* self) {
            return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate());
        };
        w.predicateState = this;
    }
    void await_resume() const noexcept {}
};

/// Resumes while `predicate()` no longer holds.
template <class F>
auto WaitWhile(F predicate) {
    return WaitUntil([p = std::move(predicate)]() { return !p(); });
}

/// Resumes after the next fixed step (after its physics solve and contact calls).
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { detail::Arm(h.promise().wait, WaitKind::FixedStep); }
    void await_resume() const noexcept {}
};

/// Resumes after this frame's rendering (in the next frame when awaited after it).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { detail::Arm(h.promise().wait, WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

/// Polls `operation.Update()` once per frame and resumes when it answers false. The operation
/// must outlive the wait (hold it in the routine, by name).
struct WaitForOperation {
    explicit WaitForOperation(PolledOperation& operation) : operation(&operation) {}
    template <std::derived_from<PolledOperation> T>
    explicit WaitForOperation(const std::shared_ptr<T>& operation) : operation(operation.get()) {}
    template <class T>
    WaitForOperation(std::shared_ptr<T>&&) = delete;  // an owning temporary
    PolledOperation* operation;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        WaitState& w = h.promise().wait;
        detail::Arm(w, WaitKind::Operation);
        w.operation = operation;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
