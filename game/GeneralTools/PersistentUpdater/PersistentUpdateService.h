#pragma once
// The game's central main loop. Gameplay objects register callbacks under their UpdateHandle
// for the frame (Regular), physics-step (Fixed) and Late passes instead of taking the engine's
// per-object callbacks. High-priority callbacks run on every pass; low-priority callbacks of
// the frame and physics-step passes share a real-time budget per pass and take turns, one call
// each per cycle, a cycle spanning as many passes as the budget needs.
// One game-wide instance, made from a template by PersistentUpdateServiceInstaller.
// Execution order -998. Main thread only.

#include "GeneralTools/PersistentUpdater/PersistentUpdateType.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"
#include "engine/loop/FrameLoop.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// One registration as its pass runs it, held by value in the pass's list beside its owner (the handle
// and any callback held outside). A small trivially copyable callback (a lambda capturing `this` or a
// reference or two) lives in `Callback` and is called from `Run` without the extra jump and allocation
// of a std::function; any other is held outside and `Callback` points to it.
class UpdateCall
{
public:
    using Held = std::unique_ptr<std::function<void(float)>>;
    struct Storage
    {
        alignas(void*) unsigned char Bytes[2 * sizeof(void*)];
    };
    // Which calls after the first one `Run` goes on with.
    enum class Following : uint8_t
    {
        None,
        HighPriority,
        All,
    };
    // Runs the call in slot `first` of `calls` and then, as `following` allows, the calls in the slots
    // right after it that hold the same callback type (the same `Run`), so a run of them takes one jump
    // and each call is made directly. Every call runs from a copy of its storage, which a removal during
    // the pass cannot overwrite, under a guard of its own ("what threw"); the count is read again after
    // every call. Returns the slot after the last call run.
    using Runner = size_t (*)(const std::vector<UpdateCall>& calls, size_t first, float dt, Following following,
                              std::string_view what);
    Runner Run = nullptr;
    Storage Callback{};
    // Seconds: game time (Regular, Late) or real time since start-up (Fixed).
    float LastUpdateTime = 0.0f;
    bool HighPriority = false;
    // Served in the running cycle when equal to the pass's mark.
    bool UpdateFlag = false;

    // Stores the callback, filling `held` when it does not fit in the entry.
    template <typename F> void Set(F&& callback, Held& held)
    {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_trivially_copyable_v<Fn> && sizeof(Fn) <= sizeof(Storage) &&
                      alignof(Fn) <= alignof(Storage) && std::is_invocable_v<const Fn&, float>)
        {
            ::new (static_cast<void*>(Callback.Bytes)) Fn(std::forward<F>(callback));
            Run = &RunSameType<InPlace<Fn>>;
        }
        else
        {
            held = std::make_unique<std::function<void(float)>>(std::forward<F>(callback));
            std::function<void(float)>* function = held.get();
            std::memcpy(Callback.Bytes, &function, sizeof(function));
            Run = &RunSameType<Outside>;
        }
    }

private:
    template <typename Fn> struct InPlace
    {
        // The callback's bytes as a value of its type, so a call inlined in a run keeps them in registers.
        struct Raw
        {
            alignas(Fn) unsigned char Bytes[sizeof(Fn)];
        };
        static void Call(const Storage& storage, float dt)
        {
            Raw raw;
            std::memcpy(raw.Bytes, storage.Bytes, sizeof(Fn));
            const Fn callback = std::bit_cast<Fn>(raw);
            callback(dt);
        }
    };
    struct Outside
    {
        static void Call(const Storage& storage, float dt)
        {
            std::function<void(float)>* function;
            std::memcpy(&function, storage.Bytes, sizeof(function));
            (*function)(dt);
        }
    };

    template <typename Caller>
    static size_t RunSameType(const std::vector<UpdateCall>& calls, size_t first, float dt, Following following,
                              std::string_view what)
    {
        // The list never grows past the capacity it was reserved to, so its entries stay where they are.
        const UpdateCall* entries = calls.data();
        size_t slot = first;
        do
        {
            const Storage storage = entries[slot].Callback;
            Engine::CallbackGuard::Run("PersistentUpdateService", what, [&] { Caller::Call(storage, dt); });
            ++slot;
        } while (following != Following::None && slot < calls.size() && entries[slot].Run == &RunSameType<Caller> &&
                 (following == Following::All || entries[slot].HighPriority));
        return slot;
    }
};

class PersistentUpdateService final : public Engine::Behaviour,
                                      public Engine::IInitializable,
                                      public Engine::IDisposable
{
public:
    static constexpr int ExecutionOrder = -998;
    // Highest capacity honoured per pass (content uses 4096); a larger one is logged and this is used.
    static constexpr int32_t MaxUpdateCount = 65536;
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable>;

    ~PersistentUpdateService() override;

    template <typename F>
    void RegisterUpdate(PersistentUpdateType type, F&& callback, UpdateHandle& handle, bool highPriority)
    {
        UpdateCall call;
        UpdateCall::Held held;
        call.Set(std::forward<F>(callback), held);
        Register(type, call, std::move(held), handle, highPriority);
    }
    void RemoveUpdate(PersistentUpdateType type, UpdateHandle& handle);
    UpdateHandle CreateUpdateHandle(const Engine::Object* linkObject) const { return UpdateHandle(linkObject); }

    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled) { _isEnabled = enabled; }

    // Raised once after each frame has been rendered.
    Engine::Event<> OnEndOfFrame;

    void Initialize() override;
    void Dispose() override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    int ActiveUpdatesCount() const { return static_cast<int>(_regular.Calls.size()); }
    int ActiveFixedUpdatesCount() const { return static_cast<int>(_fixed.Calls.size()); }
    int ActiveLateUpdatesCount() const { return static_cast<int>(_late.Calls.size()); }
    bool RegularUpdateFlag() const { return _regularUpdateFlag; }
    bool FixedUpdateFlag() const { return _fixedUpdateFlag; }

    // Authored budgets in milliseconds; the passes read the seconds values derived from them.
    void SetLowPriorityFrameBudget(float milliseconds);
    void SetLowPriorityPhysicStepBudget(float milliseconds);
    void SetCapacities(int regular, int fixed, int late);

    void Serialize(Engine::Archive& archive) override;

    int32_t maxRegularUpdateCount = 0;
    int32_t maxFixedUpdateCount = 0;
    int32_t maxLateUpdateCount = 0;

private:
    struct Pass
    {
        // Reserved to the capacity at start-up, so registering never moves the entries. Owners[i] is
        // Calls[i]'s, kept apart so the running pass reads only the calls.
        struct Owner
        {
            UpdateHandle* Handle;
            UpdateCall::Held Callback;
        };
        std::vector<UpdateCall> Calls;
        std::vector<Owner> Owners;
        size_t Capacity;
        int32_t UpdateHandle::*Index;
        const char* Name;
        // Slot of the low-priority call running now, followed through removals, and whether that call was
        // removed by itself or another during its run.
        int Running = -1;
        bool RunningRemoved = false;
    };

    void Register(PersistentUpdateType type, const UpdateCall& call, UpdateCall::Held held, UpdateHandle& handle,
                  bool highPriority);
    void InitializeOnce();
    Pass* PassFor(PersistentUpdateType type);
    void RunBudgetedPass(Pass& pass, bool& mark, float budget, bool fixedPass);

    bool isInitialized = false;
    bool _isEnabled = true;
    float _lowPriorityFrameBudget = 16.0f;
    float _maxUpdatePerFrame = 0.016f;
    bool _regularUpdateFlag = false;
    float _lowPriorityPhysicStepBudget = 16.0f;
    float _maxUpdatePerPhysicStep = 0.016f;
    bool _fixedUpdateFlag = false;
    Pass _regular{{}, {}, 0, &UpdateHandle::UpdateIndex, "Regular"};
    Pass _fixed{{}, {}, 0, &UpdateHandle::FixedUpdateIndex, "Fixed"};
    Pass _late{{}, {}, 0, &UpdateHandle::LateUpdateIndex, "Late"};
    Engine::FrameStepHandle _endOfFrameHook;
};
