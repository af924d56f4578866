#pragma once
// One shared rhythm for every system that runs jobs each frame: in the frame pass it asks each registered
// system for this frame's job, hands them all to the workers with one flush, and in the next physics step
// waits once for all of them. Execution order -1000, so its frame pass and its physics-step wait come
// before every other component's. One per container context, bound by UltimateJobManagerInstaller;
// main thread only.

#include "GeneralTools/UltimateJobManager/IJobManageable.h"

#include "engine/core/Behaviour.h"
#include "engine/di/Lifecycle.h"
#include "engine/jobs/NativeList.h"

#include <vector>

namespace Velmora::JobManager
{

class UltimateJobManager final : public Engine::Behaviour, public Engine::IDisposable
{
public:
    static constexpr int ExecutionOrder = -1000;
    using Interfaces = Engine::TypeList<Engine::IDisposable>;

    UltimateJobManager();
    ~UltimateJobManager() override;

    // Appends without a duplicate check: an object registered twice is asked twice per frame.
    void Register(IJobManageable& jobManageable);
    // Removes the first entry that is this object; nothing when it is not registered. A job it already
    // scheduled is still waited for in the next physics step.
    void Unregister(IJobManageable& jobManageable);

    // Releases the handle list without waiting: jobs in flight belong to their owners.
    void Dispose() override;

    // Frame pass: collect this frame's handles, then one flush.
    void Update() override;
    // Physics step: one combined wait for the last frame pass's handles; later steps of the frame do nothing.
    void FixedUpdate() override;
    void OnDestroy() override;

    int RegisteredCount() const { return static_cast<int>(_jobManageables.size()); }
    bool IsScheduled() const { return _isScheduled; }
    // The handles of the last frame pass, in registration order (empty ones included).
    const Engine::NativeList<Engine::JobHandle>& Handles() const { return _handles; }

private:
    std::vector<IJobManageable*> _jobManageables;
    Engine::NativeList<Engine::JobHandle> _handles;
    bool _isScheduled = false;
};

} // namespace Velmora::JobManager
