/*
 * Update refills one reused handle list by asking each registered object in turn, and FixedUpdate
 * completes the combination of those handles. _isScheduled links the two, so a physics step with
 * no frame pass since the last wait returns at once. After Dispose the list no longer counts as
 * created, and Update stops asking.
 */
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"

#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Velmora::JobManager
{

BIRDTOWN_REGISTER_COMPONENT(UltimateJobManager)

UltimateJobManager::UltimateJobManager() : _handles(1, Engine::Allocator::Persistent) {}

UltimateJobManager::~UltimateJobManager()
{
    Dispose();
}

void UltimateJobManager::Register(IJobManageable& jobManageable)
{
    _jobManageables.push_back(&jobManageable);
}

void UltimateJobManager::Unregister(IJobManageable& jobManageable)
{
    auto it = std::find(_jobManageables.begin(), _jobManageables.end(), &jobManageable);
    if (it != _jobManageables.end())
        _jobManageables.erase(it);
}

void UltimateJobManager::Dispose()
{
    _handles.Dispose();
    // Keeps a later FixedUpdate from reading the released list.
    _isScheduled = false;
}

void UltimateJobManager::OnDestroy()
{
    Dispose();
}

void UltimateJobManager::Update()
{
    if (!_handles.IsCreated())
        return;
    // When several frames pass between two physics steps, only the newest pass's handles are still
    // here to be waited for.
    _handles.SetLength(0);
    // By index: a system may unregister itself (or another) while it is asked.
    for (size_t i = 0; i < _jobManageables.size(); ++i)
        _handles.Add(_jobManageables[i]->ScheduleJob());
    GetRuntime().Jobs().ScheduleBatchedJobs();
    _isScheduled = true;
}

void UltimateJobManager::FixedUpdate()
{
    if (!_isScheduled)
        return;
    Engine::JobHandle::CombineDependencies(_handles.AsSpan()).Complete();
    _isScheduled = false;
}

} // namespace Velmora::JobManager
