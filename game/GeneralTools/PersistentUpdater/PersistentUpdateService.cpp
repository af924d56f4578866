#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <utility>

BIRDTOWN_REGISTER_COMPONENT(PersistentUpdateService)

namespace
{
// Records removed while a pass runs stay alive until the pass ends: the pass still writes
// their done mark after their callback returns.
thread_local std::vector<std::unique_ptr<UpdateCall>> gRetired;
int gPassDepth = 0;

void Retire(std::unique_ptr<UpdateCall> call)
{
    if (gPassDepth > 0)
        gRetired.push_back(std::move(call));
}

struct PassScope
{
    PassScope() { ++gPassDepth; }
    ~PassScope()
    {
        if (--gPassDepth == 0)
            gRetired.clear();
    }
};
} // namespace

PersistentUpdateService::~PersistentUpdateService()
{
    if (_endOfFrameHook)
        GetRuntime().Loop().RemoveStep(_endOfFrameHook);
}

void PersistentUpdateService::Serialize(Engine::Archive& archive)
{
    archive.Field("maxRegularUpdateCount", maxRegularUpdateCount);
    archive.Field("maxFixedUpdateCount", maxFixedUpdateCount);
    archive.Field("maxLateUpdateCount", maxLateUpdateCount);
    archive.Field("_lowPriorityFrameBudget", _lowPriorityFrameBudget);
    archive.Field("_lowPriorityPhysicStepBudget", _lowPriorityPhysicStepBudget);
    if (archive.IsReading())
    {
        SetLowPriorityFrameBudget(_lowPriorityFrameBudget);
        SetLowPriorityPhysicStepBudget(_lowPriorityPhysicStepBudget);
    }
}

void PersistentUpdateService::SetLowPriorityFrameBudget(float milliseconds)
{
    _lowPriorityFrameBudget = milliseconds;
    _maxUpdatePerFrame = milliseconds / 1000.0f;
}

void PersistentUpdateService::SetLowPriorityPhysicStepBudget(float milliseconds)
{
    _lowPriorityPhysicStepBudget = milliseconds;
    _maxUpdatePerPhysicStep = milliseconds / 1000.0f;
}

void PersistentUpdateService::SetCapacities(int regular, int fixed, int late)
{
    if (isInitialized)
    {
        Engine::Log::Error("[PersistentUpdateService] Capacities are fixed once the service has initialised");
        return;
    }
    maxRegularUpdateCount = regular;
    maxFixedUpdateCount = fixed;
    maxLateUpdateCount = late;
}

void PersistentUpdateService::Awake()
{
    InitializeOnce();
}

void PersistentUpdateService::Initialize()
{
    InitializeOnce();
}

void PersistentUpdateService::InitializeOnce()
{
    if (isInitialized)
        return;
    isInitialized = true;
    for (auto [count, name] :
         {std::pair{&maxRegularUpdateCount, "maxRegularUpdateCount"},
          std::pair{&maxFixedUpdateCount, "maxFixedUpdateCount"}, std::pair{&maxLateUpdateCount, "maxLateUpdateCount"}})
        if (*count > MaxUpdateCount)
        {
            Engine::Log::Error("[PersistentUpdateService] {} {} is above the limit of {}; {} is used", name, *count,
                               MaxUpdateCount, MaxUpdateCount);
            *count = MaxUpdateCount;
        }
    _regular.Calls.resize(std::max(0, maxRegularUpdateCount));
    _fixed.Calls.resize(std::max(0, maxFixedUpdateCount));
    _late.Calls.resize(std::max(0, maxLateUpdateCount));
    gRetired.reserve(16);
    if (_maxUpdatePerFrame <= 0.0f || _maxUpdatePerPhysicStep <= 0.0f)
        Engine::Log::Warning("[PersistentUpdateService] A low-priority budget of 0 ms or less lets only one "
                             "low-priority call run per pass");
    _endOfFrameHook = GetRuntime().Loop().AddStep(
        Engine::FrameStage::EndOfFrame, 0, [this] { OnEndOfFrame.Invoke(); }, "PersistentUpdateService.OnEndOfFrame");
}

void PersistentUpdateService::OnDestroy()
{
    // The end-of-frame hook must not outlive the service.
    if (_endOfFrameHook)
    {
        GetRuntime().Loop().RemoveStep(_endOfFrameHook);
        _endOfFrameHook = {};
    }
}

PersistentUpdateService::Pass* PersistentUpdateService::PassFor(PersistentUpdateType type)
{
    switch (type)
    {
    case PersistentUpdateType::Regular:
        return &_regular;
    case PersistentUpdateType::Fixed:
        return &_fixed;
    case PersistentUpdateType::Late:
        return &_late;
    }
    return nullptr;
}

void PersistentUpdateService::RegisterUpdate(PersistentUpdateType type, std::function<void(float)> callback,
                                             UpdateHandle& handle, bool highPriority)
{
    Pass* pass = PassFor(type);
    if (pass == nullptr)
        return;
    InitializeOnce();
    int& count = *pass->Count;
    if (count >= static_cast<int>(pass->Calls.size()))
    {
        Engine::Log::Error("[PersistentUpdateService] Updates of type {} exceed maximum count", pass->Name);
        return;
    }
    int32_t& index = handle.*(pass->Index);
    if (index >= 0)
        return;
    index = count;
    auto call = std::make_unique<UpdateCall>();
    call->Method = std::move(callback);
    call->Handle = &handle;
    const Engine::Time& time = GetRuntime().GetTime();
    // Stamped on the clock the pass measures with: real time for the physics-step pass.
    call->LastUpdateTime = type == PersistentUpdateType::Fixed ? time.RealtimeSinceStartup() : time.GameTime();
    call->HighPriority = highPriority;
    call->UpdateFlag = true;
    pass->Calls[count] = std::move(call);
    ++count;
}

void PersistentUpdateService::RemoveUpdate(PersistentUpdateType type, UpdateHandle& handle)
{
    Pass* pass = PassFor(type);
    if (pass == nullptr)
        return;
    int& count = *pass->Count;
    int32_t& index = handle.*(pass->Index);
    if (index < 0 || count == 0)
        return;
    if (index >= count || pass->Calls[index] == nullptr || pass->Calls[index]->Handle != &handle)
    {
        // The handle does not own that slot (a stale index): leave the other registrations alone.
        Engine::Log::Error("[PersistentUpdateService] {} is not registered in slot {} of {}", handle.ObjectName, index,
                           pass->Name);
        index = -1;
        return;
    }
    int last = count - 1;
    std::unique_ptr<UpdateCall> removed = std::move(pass->Calls[index]);
    if (index != last)
    {
        pass->Calls[index] = std::move(pass->Calls[last]);
        pass->Calls[index]->Handle->*(pass->Index) = index;
    }
    pass->Calls[last].reset();
    --count;
    index = -1;
    Retire(std::move(removed));
}

void PersistentUpdateService::RunBudgetedPass(std::vector<std::unique_ptr<UpdateCall>>& calls, int& count, bool& mark,
                                              float budget, bool fixedPass)
{
    PassScope scope;
    const Engine::Time& time = GetRuntime().GetTime();
    int served = 0;
    bool ranLowPriority = false;
    const bool noBudget = !(budget > 0.0f);
    const float highPriorityDelta = fixedPass ? time.FixedDeltaTime() : time.DeltaTime();
    for (int i = 0; i < count; ++i)
    {
        UpdateCall* call = calls[i].get();
        if (call->HighPriority)
        {
            call->Method(highPriorityDelta);
            call->UpdateFlag = mark;
            ++served;
            continue;
        }
        // Tested before each call and charged after it. An authored budget of 0 or less would
        // starve every low-priority call for good, so such a pass still runs one due call.
        if (!(budget > 0.0f) && !(noBudget && !ranLowPriority))
            continue;
        if (call->UpdateFlag != mark)
        {
            double start = time.RealtimeSinceStartupAsDouble();
            float elapsed;
            if (fixedPass)
            {
                float now = time.RealtimeSinceStartup();
                elapsed = now - call->LastUpdateTime;
                call->LastUpdateTime = now;
            }
            else
            {
                float now = time.GameTime();
                elapsed = now - call->LastUpdateTime;
                call->LastUpdateTime = now;
            }
            call->Method(elapsed);
            call->UpdateFlag = mark;
            ranLowPriority = true;
            budget -= static_cast<float>(time.RealtimeSinceStartupAsDouble() - start);
        }
        ++served;
    }
    if (served == count)
        mark = !mark;
}

void PersistentUpdateService::Update()
{
    if (!_isEnabled)
        return;
    RunBudgetedPass(_regular.Calls, _activeUpdatesCount, _regularUpdateFlag, _maxUpdatePerFrame, false);
}

void PersistentUpdateService::FixedUpdate()
{
    if (!_isEnabled)
        return;
    RunBudgetedPass(_fixed.Calls, _activeFixedUpdatesCount, _fixedUpdateFlag, _maxUpdatePerPhysicStep, true);
}

void PersistentUpdateService::LateUpdate()
{
    if (!_isEnabled)
        return;
    PassScope scope;
    const float delta = GetRuntime().GetTime().DeltaTime();
    for (int i = 0; i < _activeLateUpdatesCount; ++i)
        _late.Calls[i]->Method(delta);
}

void PersistentUpdateService::Dispose()
{
    // Handles are told they are free again, so they can register with a later service.
    for (Pass* pass : {&_regular, &_fixed, &_late})
    {
        for (int i = 0; i < *pass->Count; ++i)
            if (pass->Calls[i] && pass->Calls[i]->Handle != nullptr)
                pass->Calls[i]->Handle->*(pass->Index) = -1;
        for (auto& call : pass->Calls)
            call.reset();
        *pass->Count = 0;
    }
    OnEndOfFrame.Clear();
}
