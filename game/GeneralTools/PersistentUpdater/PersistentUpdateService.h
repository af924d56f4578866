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

#include <functional>
#include <memory>
#include <vector>

class UpdateCall
{
public:
    // Receives the elapsed time in seconds.
    std::function<void(float)> Method;
    UpdateHandle* Handle = nullptr;
    // Seconds: game time (Regular, Late) or real time since start-up (Fixed).
    float LastUpdateTime = 0.0f;
    bool HighPriority = false;
    // Served in the running cycle when equal to the pass's mark.
    bool UpdateFlag = false;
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

    void RegisterUpdate(PersistentUpdateType type, std::function<void(float)> callback, UpdateHandle& handle,
                        bool highPriority);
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

    int ActiveUpdatesCount() const { return _activeUpdatesCount; }
    int ActiveFixedUpdatesCount() const { return _activeFixedUpdatesCount; }
    int ActiveLateUpdatesCount() const { return _activeLateUpdatesCount; }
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
        std::vector<std::unique_ptr<UpdateCall>> Calls;
        int* Count;
        int32_t UpdateHandle::*Index;
        const char* Name;
    };

    void InitializeOnce();
    Pass* PassFor(PersistentUpdateType type);
    void RunBudgetedPass(std::vector<std::unique_ptr<UpdateCall>>& calls, int& count, bool& mark, float budget,
                         bool fixedPass);

    bool isInitialized = false;
    bool _isEnabled = true;
    int _activeUpdatesCount = 0;
    int _activeFixedUpdatesCount = 0;
    int _activeLateUpdatesCount = 0;
    float _lowPriorityFrameBudget = 16.0f;
    float _maxUpdatePerFrame = 0.016f;
    bool _regularUpdateFlag = false;
    float _lowPriorityPhysicStepBudget = 16.0f;
    float _maxUpdatePerPhysicStep = 0.016f;
    bool _fixedUpdateFlag = false;
    Pass _regular{{}, &_activeUpdatesCount, &UpdateHandle::UpdateIndex, "Regular"};
    Pass _fixed{{}, &_activeFixedUpdatesCount, &UpdateHandle::FixedUpdateIndex, "Fixed"};
    Pass _late{{}, &_activeLateUpdatesCount, &UpdateHandle::LateUpdateIndex, "Late"};
    Engine::FrameStepHandle _endOfFrameHook;
};
