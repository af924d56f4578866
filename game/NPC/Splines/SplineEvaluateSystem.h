#pragma once
// Advances every active spline follower once per frame in one job of the job manager's rhythm. Followers join
// and leave through queued changes applied on the main thread just before the next job is scheduled, so the
// record array never changes shape while the job runs; a reader waits for the job in flight, so it sees this
// frame's evaluation. One per scene context (SplineEvaluateSystemInstaller); main thread only,
// except the job.

#include "GeneralTools/StaticList/StaticList.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "NPC/Splines/NativeSplinePointData.h"
#include "NPC/Splines/SplinePoint.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"

#include <memory>
#include <vector>

class SplineEvaluateSystem final : public Engine::Behaviour,
                                   public Velmora::JobManager::IJobManageable,
                                   public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Velmora::JobManager::IJobManageable, Engine::IDisposable>;

    enum class ElementOperationType : int32_t
    {
        Add = 0,
        Remove = 1,
    };

    struct ElementChange
    {
        ElementOperationType OperationType = ElementOperationType::Add;
        // The follower's element index when the change was queued; orders the removals.
        int32_t Index = 0;
        SplinePoint* Point = nullptr;
        NativeSplinePointData PointData;
    };

    ~SplineEvaluateSystem() override;

    void Construct(Velmora::JobManager::UltimateJobManager& jobManager);
    void Awake() override;
    void OnDestroy() override;

    void Register(SplinePoint& splinePoint, LoopMode loopMode, EasingMode easingMode, float duration, float speed,
                  float offset, float xOffset, SplineAxis objectForward, SplineAxis objectUp,
                  AlignmentMode alignmentMode, float lastElapsedTime, float lastNormalizedTime);
    void Unregister(SplinePoint& splinePoint);

    // The follower's latest completed record; all zero (IsValid false) when it has no record yet or the
    // system is going away. Followers whose own change is pending read invalid; every other one reads on.
    NativeSplinePointData GetNativeData(const SplinePoint& splinePoint);
    // The same without a copy: null where GetNativeData gives the zero record. Valid until the next call
    // into the system.
    const NativeSplinePointData* FindNativeData(const SplinePoint& splinePoint);
    // The record at an index of the array; all zero for an index outside it (logged).
    NativeSplinePointData GetNativeData(int elementIndex);

    Engine::JobHandle ScheduleJob() override;
    void Dispose() override;

    int TotalCountOfEntities() const { return _totalCountOfEntities; }
    int PendingChangeCount() const { return static_cast<int>(_elementChanges.size()); }

    // One record's step of `deltaTime` seconds, as the job does it. Any thread.
    static void Evaluate(NativeSplinePointData& record, float deltaTime);
    static float NormalizedTime(float elapsed, float duration, float previous, EasingMode easing, LoopMode loop);

private:
    void ApplyChanges();
    void CompleteInFlight();
    bool HasRecord(const SplinePoint& splinePoint) const;

    Engine::Ref<Velmora::JobManager::UltimateJobManager> _jobManager;
    std::unique_ptr<StaticList<SplinePoint>> _elements;
    // The job's records, and the readable copy of their latest completed evaluation, slot for slot.
    std::vector<NativeSplinePointData> _nativeData;
    std::vector<NativeSplinePointData> _published;
    std::vector<ElementChange> _elementChanges;
    int _totalCountOfEntities = 0;
    bool _markedForDestroy = false;
    bool _ready = false;
    Engine::JobHandle _jobHandle;
    bool _jobInFlight = false;
};
