#pragma once
// Measures every registered Speedometer in one parallel job per frame, in the job manager's rhythm: the job
// is scheduled in the frame pass and complete from the manager's wait in the next physics step. Samples are
// double-buffered: readers always see the last completed measurement, never one being written. Execution
// order -997; made from a template by SpeedometerSystemInstaller, one per container context. Main thread
// only, except the job.

#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "GeneralTools/StaticList/StaticList.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"
#include "engine/jobs/NativeList.h"
#include "engine/jobs/TransformAccessArray.h"

#include <memory>

class SpeedometerSystem final : public Engine::Behaviour,
                                public Velmora::JobManager::IJobManageable,
                                public Engine::IDisposable
{
public:
    static constexpr int ExecutionOrder = -997;
    // Highest `_startSpeedometersCapacity` honoured (content uses 512); a larger one is logged and this is used.
    static constexpr int32_t MaxStartCapacity = 65536;
    using Interfaces = Engine::TypeList<Velmora::JobManager::IJobManageable, Engine::IDisposable>;
    using SpeedometerData = Speedometer::SpeedometerData;

    ~SpeedometerSystem() override;

    void Construct(Velmora::JobManager::UltimateJobManager& jobManager);
    void Awake() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    // Allocates the stores and registers with the job manager; once.
    void Init();
    bool IsSystemReady() const { return _isSystemReady; }

    // Both wait for a speed job still running first, since they move slots of the arrays it uses.
    void Register(Speedometer& speedometer);
    void Unregister(Speedometer& speedometer);

    // The meter's last completed sample; returns its IsValid (false for a meter that is not registered).
    bool TryGetData(const Speedometer& speedometer, SpeedometerData& data);

    Engine::JobHandle ScheduleJob() override;
    void Dispose() override;

    int Count() const { return _speedometers ? _speedometers->Length() : 0; }

    int32_t _startSpeedometersCapacity = 512;

private:
    // Waits for the job in flight (if any) and makes its output the readable sample buffer.
    void CompleteInFlight();

    Engine::Ref<Velmora::JobManager::UltimateJobManager> _jobManager;
    bool _isSystemReady = false;
    std::unique_ptr<StaticList<Speedometer>> _speedometers;
    Engine::TransformAccessArray _transformAccessArray;
    // Two sample buffers: the job reads _data[_readIndex] and writes the other one.
    Engine::NativeList<SpeedometerData> _data[2];
    int _readIndex = 0;
    // What the job in flight reads and writes; set only while none is.
    struct MeasureJob
    {
        const SpeedometerData* in = nullptr;
        SpeedometerData* out = nullptr;
        float time = 0.0f;
    };
    MeasureJob _measure;
    Engine::JobHandle _jobHandle;
    bool _jobInFlight = false;
};
