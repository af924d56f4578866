/*
 * Keeps the meter list, the transform array and two sample buffers in step, so that one slot
 * number means the same meter in all of them. ScheduleJob starts a job that reads one buffer plus
 * the current transforms and writes the other; CompleteInFlight waits for it and flips _readIndex,
 * which publishes the result. Code that moves slots or frees the stores calls CompleteInFlight
 * first, because the job works through raw pointers. Init must run before meters can register, and
 * Dispose ends their use until another Init.
 */
#include "GeneralTools/SpeedometerSystem/SpeedometerSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(SpeedometerSystem)

namespace
{
using Engine::Quaternion;
using Engine::Vector3;
using SpeedometerData = Speedometer::SpeedometerData;

// 1e-10 as a 32-bit float: squared moves below it count as standing still.
constexpr float StillSquaredDistance = 9.9999994e-11f;
// Cosine of half the turn: a change below about 0.16 degrees between two samples counts as no
// turn.
constexpr float SameRotationDot = 0.999999f;

// One meter's new sample from its previous one and its pose now, `time` seconds of game time.
SpeedometerData Measure(const SpeedometerData& previous, const Engine::TransformAccess& transform, float time)
{
    // Starting from a copy lets OriginAngularSpeed and AxisAngularSpeed keep their last values
    // when the rotation test below finds no turn.
    SpeedometerData s = previous;
    const Vector3 p = transform.GetPosition();
    const Vector3 lp = transform.GetLocalPosition();
    const Quaternion r = transform.GetRotation();
    const Quaternion lr = transform.GetLocalRotation();
    // Speeds divide by the time that really passed since the previous sample: frames may hold zero, one or
    // several physics steps, so the fixed step length is not the interval the movement happened in.
    const float dt = time - previous.PreviousTime;

    const Vector3 worldMove = p - previous.PreviousWorldPosition;
    const Vector3 localMove = lp - previous.PreviousLocalPosition;
    if (Engine::SqrMagnitude(worldMove) < StillSquaredDistance || dt <= 0.0f)
    {
        s.WorldLinearSpeed = 0.0f;
        s.LocalLinearSpeed = 0.0f;
    }
    else
    {
        // For example, a move of (0.03, 0.04, 0) in 0.01 s has length 0.05 and gives 5 units per
        // second.
        s.WorldLinearSpeed = Engine::Magnitude(worldMove) / dt;
        s.LocalLinearSpeed = Engine::Magnitude(localMove) / dt;
    }
    s.WorldDirection = Engine::Normalize(worldMove);
    s.LocalDirection = Engine::Normalize(localMove);

    if (Engine::Dot(r, previous.PreviousWorldRotation) > SameRotationDot)
    {
        s.WorldAngularSpeed = 0.0f;
        s.LocalAngularSpeed = 0.0f;
    }
    else
    {
        float worldAngle = 0.0f;
        float localAngle = 0.0f;
        Vector3 worldAxis{0.0f};
        Vector3 localAxis{0.0f};
        Engine::ToAngleAxis(r * Engine::Inverse(previous.PreviousWorldRotation), worldAngle, worldAxis);
        Engine::ToAngleAxis(lr * Engine::Inverse(previous.PreviousLocalRotation), localAngle, localAxis);
        if (dt > 0.0f)
        {
            s.OriginAngularSpeed = worldAngle / dt;
            s.WorldAngularSpeed = std::fabs(worldAngle / dt);
            s.LocalAngularSpeed = std::fabs(localAngle / dt);
        }
        else
        {
            s.OriginAngularSpeed = 0.0f;
            s.WorldAngularSpeed = 0.0f;
            s.LocalAngularSpeed = 0.0f;
        }
        s.AxisAngularSpeed = worldAxis;
    }

    s.IsValid = true;
    // The pose is replaced on each sample, even a still one, so the thresholds apply to the change
    // between two samples and small changes do not add up.
    s.PreviousTime = time;
    s.PreviousWorldPosition = p;
    s.PreviousLocalPosition = lp;
    s.PreviousWorldRotation = r;
    s.PreviousLocalRotation = lr;
    return s;
}
} // namespace

SpeedometerSystem::~SpeedometerSystem()
{
    // Covers an object destroyed without OnDestroy; after an earlier Dispose the ready flag makes
    // this return at once.
    Dispose();
}

void SpeedometerSystem::Construct(Velmora::JobManager::UltimateJobManager& jobManager)
{
    _jobManager = &jobManager;
}

void SpeedometerSystem::Serialize(Engine::Archive& archive)
{
    archive.Field("_startSpeedometersCapacity", _startSpeedometersCapacity);
}

void SpeedometerSystem::Awake()
{
    Init();
}

void SpeedometerSystem::OnDestroy()
{
    Dispose();
}

void SpeedometerSystem::Init()
{
    if (_isSystemReady)
        return;
    if (_startSpeedometersCapacity > MaxStartCapacity)
    {
        Engine::Log::Error("[SpeedometerSystem] _startSpeedometersCapacity {} is above the limit of {}; {} is used",
                           _startSpeedometersCapacity, MaxStartCapacity, MaxStartCapacity);
        _startSpeedometersCapacity = MaxStartCapacity;
    }
    // A zero or negative setting becomes 1.
    const int capacity = std::max(1, _startSpeedometersCapacity);
    _speedometers = std::make_unique<StaticList<Speedometer>>(capacity);
    for (auto& data : _data)
        data = Engine::NativeList<SpeedometerData>(capacity, Engine::Allocator::Persistent);
    _transformAccessArray = Engine::TransformAccessArray(capacity);
    _readIndex = 0;
    _isSystemReady = true;
    if (auto* manager = _jobManager.Get())
        manager->Register(*this);
    else
        Engine::Log::Error("[SpeedometerSystem] No job manager was injected; the meters are never measured");
}

void SpeedometerSystem::Register(Speedometer& speedometer)
{
    if (!_isSystemReady)
        return;
    // The flag and index alone do not prove membership here, so the slot must also hold this very
    // meter; a repeated call then adds nothing.
    const int slot = speedometer.ElementIndex();
    if (speedometer.AddedToList() && slot >= 0 && slot < _speedometers->Length() &&
        (*_speedometers)[slot] == &speedometer)
        return;
    CompleteInFlight();
    _speedometers->Add(&speedometer);
    // Nothing may go into the other stores when the list did not take the meter, or the slots
    // would no longer match.
    if (!speedometer.AddedToList())
        return;
    // The current pose is the baseline for the first measurement, and IsValid stays false until
    // then. Both buffers get the sample, because the job swaps their roles.
    SpeedometerData sample;
    Engine::Transform& transform = speedometer.GetTransform();
    transform.GetPositionAndRotation(sample.PreviousWorldPosition, sample.PreviousWorldRotation);
    sample.PreviousLocalPosition = transform.GetLocalPosition();
    sample.PreviousLocalRotation = transform.GetLocalRotation();
    sample.PreviousTime = GetRuntime().GetTime().GameTime();
    for (auto& data : _data)
        data.Add(sample);
    _transformAccessArray.Add(&transform);
}

void SpeedometerSystem::Unregister(Speedometer& speedometer)
{
    if (!_isSystemReady || _data[_readIndex].IsEmpty())
        return;
    CompleteInFlight();
    // Removed even before its first measurement: a disabled meter must not stay in the stores.
    const int index = _speedometers->RemoveSwapBack(&speedometer);
    if (index < 0)
        return;
    // The same swap in each store keeps the slots matched: removing slot 1 of 5 moves slot 4 into
    // slot 1 everywhere.
    for (auto& data : _data)
        data.RemoveAtSwapBack(index);
    _transformAccessArray.RemoveAtSwapBack(index);
}

bool SpeedometerSystem::TryGetData(const Speedometer& speedometer, SpeedometerData& data)
{
    data = SpeedometerData();
    if (!_isSystemReady || !speedometer.AddedToList())
        return false;
    // A job that has finished makes its samples readable without waiting; one still running is not read.
    if (_jobInFlight && _jobHandle.IsCompleted())
        CompleteInFlight();
    const int index = speedometer.ElementIndex();
    if (index < 0 || index >= _speedometers->Length() || (*_speedometers)[index] != &speedometer)
        return false;
    data = _data[_readIndex][index];
    return data.IsValid;
}

Engine::JobHandle SpeedometerSystem::ScheduleJob()
{
    if (!_isSystemReady)
        return {};
    // A frame without a physics step leaves the last job unwaited: it must finish before a new one starts
    // over the same samples.
    CompleteInFlight();
    const int count = _speedometers->Length();
    if (count == 0)
        return {};
    const int workers = std::max(1, Engine::JobSystem::JobWorkerMaximumCount());
    // At least 64 meters per batch: with 4 workers, 512 meters give batches of 128, while 100
    // meters give 25, raised to 64.
    const int batchSize = std::max(64, count / workers);
    _measure = {_data[_readIndex].begin(), _data[1 - _readIndex].begin(), GetRuntime().GetTime().GameTime()};
    // The job holds only a pointer to what it reads, so its callable is stored without a heap block.
    _jobHandle = _transformAccessArray.ScheduleReadOnly(
        GetRuntime().Jobs(), batchSize,
        [measure = &_measure](int index, const Engine::TransformAccess& transform)
        {
            // A meter whose transform is no longer valid carries its last sample over; the output
            // buffer would otherwise show an older one after the flip.
            measure->out[index] =
                transform.IsValid() ? Measure(measure->in[index], transform, measure->time) : measure->in[index];
        });
    _jobInFlight = true;
    return _jobHandle;
}

void SpeedometerSystem::CompleteInFlight()
{
    if (!_jobInFlight)
        return;
    _transformAccessArray.Complete();
    _jobHandle.Complete();
    _jobHandle = Engine::JobHandle();
    _jobInFlight = false;
    // Flips once per job, since the flag tested on entry is now cleared: after a job that read
    // buffer 0 and wrote buffer 1, readers use buffer 1.
    _readIndex = 1 - _readIndex;
}

void SpeedometerSystem::Dispose()
{
    if (!_isSystemReady)
        return;
    // Cleared first, so that calls arriving during the teardown return early. Leaving the manager
    // and finishing the job must both come before the buffers it writes are freed.
    _isSystemReady = false;
    if (auto* manager = _jobManager.Get())
        manager->Unregister(*this);
    CompleteInFlight();
    _transformAccessArray.Dispose();
    for (auto& data : _data)
        data.Dispose();
    if (_speedometers)
        _speedometers->Clear();
}
