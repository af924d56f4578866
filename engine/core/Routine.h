#pragma once
// Frame routines on C++20 coroutines. A function returning `Routine` is started on a host
// behaviour (Behaviour::StartRoutine); its first step runs inside that call, and each
// co_await of a wait below suspends it until the frame loop reaches that point:
//   co_await WaitForNextFrame{};        next frame, after the Update pass
//   co_await WaitForEndOfFrame{};       after rendering of this frame
//   co_await WaitForFixedUpdate{};      after the next physics step
//   co_await WaitForSeconds{s};         s seconds of game (scaled) time
//   co_await WaitForSecondsRealtime{s}; s seconds of real time
//   auto until = WaitUntil{pred}; co_await until;   checked once per frame (WaitWhile alike)
//   Routine child = OtherRoutine(); co_await child;  runs the nested routine to its end
// An exception that escapes a routine ends it (a nested one hands it to the routine awaiting it)
// and is logged under the host's class with the host's object; the frame goes on. Main thread only.
//
// GCC 12 destroys a temporary built inside a co_await operand twice: a lambda with captures,
// a std::function, a string or a container written in the co_await expression itself (or in
// the arguments of the call being awaited) loses one copy of whatever it holds, e.g. a
// reference on a life token. So build the wait or the routine in a named local and await that
// local. WaitUntil and WaitWhile refuse to be awaited as temporaries; a routine returned by a
// call is awaitable as one, but only when no argument builds such a temporary. Every wait here
// can be awaited as an lvalue, and again after it resumed.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Engine
{

class RoutineScheduler;
struct RoutineState;

enum class RoutineWait
{
    None,
    NextFrame,
    EndOfFrame,
    FixedUpdate,
    GameSeconds,
    RealSeconds,
    Predicate,
};

struct RoutineHandle
{
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class [[nodiscard]] Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type
    {
        std::coroutine_handle<> Continuation;
        RoutineState* State = nullptr;
        // What a nested routine threw, rethrown in the routine that awaits it.
        std::exception_ptr Error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(_handle); }

    // Awaiting a routine from another runs it as a nested step of the same routine. The child's
    // frame is freed as the parent resumes, so a routine awaited by name lets go of its locals
    // when it ends, not when the name goes out of scope; awaiting it again continues at once.
    // An exception that ends the child is rethrown at the co_await in the parent.
    struct NestedAwaiter
    {
        Handle& Child;
        bool await_ready() noexcept { return !Child || Child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume()
        {
            if (!Child)
                return;
            std::exception_ptr error = std::exchange(Child.promise().Error, nullptr);
            std::exchange(Child, nullptr).destroy();
            if (error)
                std::rethrow_exception(error);
        }
    };
    NestedAwaiter operator co_await() & noexcept { return {_handle}; }
    NestedAwaiter operator co_await() && noexcept { return {_handle}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle Release()
    {
        Handle h = _handle;
        _handle = nullptr;
        return h;
    }
    Handle _handle;
};

// Base of the waits: records what the routine waits for and where to resume it.
struct RoutineWaitBase
{
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}

protected:
    static void Suspend(Routine::Handle waiting, RoutineWait kind, double seconds,
                        std::function<bool()> predicate = {});
};

struct WaitForNextFrame : RoutineWaitBase
{
    void await_suspend(Routine::Handle h) const { Suspend(h, RoutineWait::NextFrame, 0.0); }
};
struct WaitForEndOfFrame : RoutineWaitBase
{
    void await_suspend(Routine::Handle h) const { Suspend(h, RoutineWait::EndOfFrame, 0.0); }
};
struct WaitForFixedUpdate : RoutineWaitBase
{
    void await_suspend(Routine::Handle h) const { Suspend(h, RoutineWait::FixedUpdate, 0.0); }
};
struct WaitForSeconds : RoutineWaitBase
{
    float Seconds;
    explicit WaitForSeconds(float seconds) : Seconds(seconds) {}
    void await_suspend(Routine::Handle h) const { Suspend(h, RoutineWait::GameSeconds, Seconds); }
};
// Reusable: one instance may be awaited again and again.
struct WaitForSecondsRealtime : RoutineWaitBase
{
    float Seconds;
    explicit WaitForSecondsRealtime(float seconds) : Seconds(seconds) {}
    void await_suspend(Routine::Handle h) const { Suspend(h, RoutineWait::RealSeconds, Seconds); }
};
// Predicate waits hold a std::function, so only a named one may be awaited (see the top of this
// file); the routine keeps its own copy of the predicate while it waits.
struct WaitUntil
{
    std::function<bool()> Predicate;
    explicit WaitUntil(std::function<bool()> predicate) : Predicate(std::move(predicate)) {}

    struct Awaiter : RoutineWaitBase
    {
        const std::function<bool()>& Predicate;
        bool await_ready() const { return Predicate(); }
        void await_suspend(Routine::Handle h) const { Suspend(h, RoutineWait::Predicate, 0.0, Predicate); }
    };
    Awaiter operator co_await() const& noexcept { return {{}, Predicate}; }
    void operator co_await() const&& = delete;
};
struct WaitWhile
{
    std::function<bool()> Predicate;
    explicit WaitWhile(std::function<bool()> predicate) : Predicate(std::move(predicate)) {}

    struct Awaiter : RoutineWaitBase
    {
        const std::function<bool()>& Predicate;
        bool await_ready() const { return !Predicate(); }
        void await_suspend(Routine::Handle h) const
        {
            Suspend(h, RoutineWait::Predicate, 0.0, [p = Predicate] { return !p(); });
        }
    };
    Awaiter operator co_await() const& noexcept { return {{}, Predicate}; }
    void operator co_await() const&& = delete;
};

} // namespace Engine
