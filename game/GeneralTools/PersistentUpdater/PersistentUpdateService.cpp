#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <string_view>
#include <utility>

BIRDTOWN_REGISTER_COMPONENT(PersistentUpdateService)

namespace
{
// Callbacks held outside their entry and removed while a pass runs stay alive until the pass ends:
// the one removed may be the one running.
thread_local std::vector<UpdateCall::Held> gRetired;
int gPassDepth = 0;

void Retire(UpdateCall::Held held)
{
    if (gPassDepth > 0 && held)
        gRetired.push_back(std::move(held));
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
    for (auto [pass, count] : {std::pair{&_regular, maxRegularUpdateCount}, std::pair{&_fixed, maxFixedUpdateCount},
                               std::pair{&_late, maxLateUpdateCount}})
    {
        pass->Capacity = static_cast<size_t>(std::max(0, count));
        pass->Calls.reserve(pass->Capacity);
        pass->Owners.reserve(pass->Capacity);
    }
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

void PersistentUpdateService::Register(PersistentUpdateType type, const UpdateCall& registered, UpdateCall::Held held,
                                       UpdateHandle& handle, bool highPriority)
{
    Pass* pass = PassFor(type);
    if (pass == nullptr)
        return;
    InitializeOnce();
    if (pass->Calls.size() >= pass->Capacity)
    {
        Engine::Log::Error("[PersistentUpdateService] Updates of type {} exceed maximum count", pass->Name);
        return;
    }
    int32_t& index = handle.*(pass->Index);
    if (index >= 0)
        return;
    index = static_cast<int32_t>(pass->Calls.size());
    UpdateCall call = registered;
    const Engine::Time& time = GetRuntime().GetTime();
    // Stamped on the clock the pass measures with: real time for the physics-step pass.
    call.LastUpdateTime = type == PersistentUpdateType::Fixed ? time.RealtimeSinceStartup() : time.GameTime();
    call.HighPriority = highPriority;
    call.UpdateFlag = true;
    pass->Calls.push_back(call);
    pass->Owners.push_back({&handle, std::move(held)});
}

void PersistentUpdateService::RemoveUpdate(PersistentUpdateType type, UpdateHandle& handle)
{
    Pass* pass = PassFor(type);
    if (pass == nullptr)
        return;
    std::vector<UpdateCall>& calls = pass->Calls;
    int32_t& index = handle.*(pass->Index);
    if (index < 0 || calls.empty())
        return;
    if (index >= static_cast<int32_t>(calls.size()) || pass->Owners[index].Handle != &handle)
    {
        // The handle does not own that slot (a stale index): leave the other registrations alone.
        Engine::Log::Error("[PersistentUpdateService] {} is not registered in slot {} of {}", handle.ObjectName, index,
                           pass->Name);
        index = -1;
        return;
    }
    const int last = static_cast<int>(calls.size()) - 1;
    std::vector<PersistentUpdateService::Pass::Owner>& owners = pass->Owners;
    UpdateCall::Held held = std::move(owners[index].Callback);
    if (pass->Running == index)
        pass->RunningRemoved = true;
    if (index != last)
    {
        calls[index] = calls[last];
        owners[index] = std::move(owners[last]);
        owners[index].Handle->*(pass->Index) = index;
        if (pass->Running == last)
            pass->Running = index;
    }
    calls.pop_back();
    owners.pop_back();
    index = -1;
    Retire(std::move(held));
}

namespace
{
// Calls the entry in `slot` and follows it through removals made meanwhile; true when it is still
// registered afterwards, then in slot pass.Running. A call that throws is logged and counts as run.
template <typename PassT> bool RunCall(PassT& pass, int slot, float dt)
{
    pass.Running = slot;
    pass.RunningRemoved = false;
    pass.Calls[slot].Run(pass.Calls, static_cast<size_t>(slot), dt, UpdateCall::Following::None,
                         "A low-priority update");
    return !pass.RunningRemoved;
}
} // namespace

void PersistentUpdateService::RunBudgetedPass(Pass& pass, bool& mark, float budget, bool fixedPass)
{
    PassScope scope;
    std::vector<UpdateCall>& calls = pass.Calls;
    const Engine::Time& time = GetRuntime().GetTime();
    size_t served = 0;
    bool ranLowPriority = false;
    const bool noBudget = !(budget > 0.0f);
    const float highPriorityDelta = fixedPass ? time.FixedDeltaTime() : time.DeltaTime();
    const float gameTime = time.GameTime();
    // The clock read that ended the last low-priority call starts the next one, unless a high-priority
    // call ran between them (those are not charged to the budget).
    bool haveReading = false;
    double reading = 0.0;
    for (size_t i = 0; i < calls.size();)
    {
        UpdateCall& call = calls[i];
        if (call.HighPriority)
        {
            // This call and the high-priority calls of its type right after it. Nothing of their entries
            // is touched after them: a high-priority call's mark is never read.
            const size_t next = call.Run(calls, i, highPriorityDelta, UpdateCall::Following::HighPriority, "An update");
            haveReading = false;
            served += next - i;
            i = next;
            continue;
        }
        // Tested before each call and charged after it. An authored budget of 0 or less would
        // starve every low-priority call for good, so such a pass still runs one due call.
        const size_t slot = i++;
        if (!(budget > 0.0f) && !(noBudget && !ranLowPriority))
            continue;
        if (call.UpdateFlag != mark)
        {
            const double start = haveReading ? reading : time.RealtimeSinceStartupAsDouble();
            const float now = fixedPass ? static_cast<float>(start) : gameTime;
            const float elapsed = now - call.LastUpdateTime;
            call.LastUpdateTime = now;
            if (RunCall(pass, static_cast<int>(slot), elapsed))
                calls[pass.Running].UpdateFlag = mark;
            ranLowPriority = true;
            reading = time.RealtimeSinceStartupAsDouble();
            haveReading = true;
            budget -= static_cast<float>(reading - start);
        }
        ++served;
    }
    pass.Running = -1;
    if (served == calls.size())
        mark = !mark;
}

void PersistentUpdateService::Update()
{
    if (!_isEnabled)
        return;
    RunBudgetedPass(_regular, _regularUpdateFlag, _maxUpdatePerFrame, false);
}

void PersistentUpdateService::FixedUpdate()
{
    if (!_isEnabled)
        return;
    RunBudgetedPass(_fixed, _fixedUpdateFlag, _maxUpdatePerPhysicStep, true);
}

void PersistentUpdateService::LateUpdate()
{
    if (!_isEnabled)
        return;
    PassScope scope;
    const float delta = GetRuntime().GetTime().DeltaTime();
    const std::vector<UpdateCall>& calls = _late.Calls;
    for (size_t i = 0; i < calls.size();)
        i = calls[i].Run(calls, i, delta, UpdateCall::Following::All, "A late update");
}

void PersistentUpdateService::Dispose()
{
    // Handles are told they are free again, so they can register with a later service.
    for (Pass* pass : {&_regular, &_fixed, &_late})
    {
        for (Pass::Owner& owner : pass->Owners)
        {
            owner.Handle->*(pass->Index) = -1;
            Retire(std::move(owner.Callback));
        }
        pass->Calls.clear();
        pass->Owners.clear();
        pass->RunningRemoved = true;
    }
    OnEndOfFrame.Clear();
}
