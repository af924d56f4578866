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
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"
#include "engine/loop/FrameLoop.h"

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// One registration as its pass runs it, held by value in the pass's list beside its owner (the handle
// and any callback held outside). A small trivially copyable callback (a lambda capturing `this` or a
// reference or two) lives in `Callback` and is called through `Invoke` without the extra jump and
// allocation of a std::function; any other is held outside and `Callback` points to it.
class UpdateCall
{
public:
    using Held = std::unique_ptr<std::function<void(float)>>;
    struct Storage
    {
        alignas(void*) unsigned char Bytes[2 * sizeof(void*)];
    };
    // Receives the storage by value (two registers), so a call runs from a copy that a removal during
    // the pass cannot overwrite, and the elapsed time in seconds.
    void (*Invoke)(Storage, float) = nullptr;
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
            Invoke = [](Storage storage, float dt) { (*std::launder(reinterpret_cast<const Fn*>(storage.Bytes)))(dt); };
        }
        else
        {
            held = std::make_unique<std::function<void(float)>>(std::forward<F>(callback));
            std::function<void(float)>* function = held.get();
            std::memcpy(Callback.Bytes, &function, sizeof(function));
            Invoke = [](Storage storage, float dt)
            {
                std::function<void(float)>* function;
                std::memcpy(&function, storage.Bytes, sizeof(function));
                (*function)(dt);
            };
        }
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
