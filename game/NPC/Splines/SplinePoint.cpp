/*
 * Runs one actor along a spline through a record kept in the SplineEvaluateSystem, caching the
 * last valid pose and times on this side. Initialize builds the world-space copy and resets the
 * run, Activate registers it with the cached times, and Deactivate brings the times back so that a
 * later Activate resumes. The pose getters pull from the record first and fall back to the cache
 * when it is absent or not valid. Initialize has to succeed once before Activate is accepted.
 */
#include "NPC/Splines/SplinePoint.h"

#include "NPC/Splines/SplineEvaluateSystem.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <limits>

BIRDTOWN_REGISTER_COMPONENT(SplinePoint)

SplinePoint::~SplinePoint()
{
    // OnDestroy and Dispose release the same copy, so the release has to tolerate being repeated.
    Dispose();
}

void SplinePoint::Construct(SplineEvaluateSystem& splineEvaluateSystem)
{
    _splineEvaluateSystem = &splineEvaluateSystem;
}

void SplinePoint::Serialize(Engine::Archive& archive)
{
    archive.Field("_debug", _debug);
    archive.Field("loopMode", loopMode);
    archive.Field("easingMode", easingMode);
    archive.Field("alignmentMode", alignmentMode);
    archive.Field("maxSpeed", maxSpeed);
}

void SplinePoint::Initialize(Platform::SplineContainer& container, float offset, float xOffset)
{
    _container = &container;
    _offset = offset;
    _xOffset = xOffset;
    const Platform::Spline* spline = container.Spline();
    // With no spline to copy, the previous copy, duration and cached run stay as they were.
    if (spline == nullptr || spline->Count() == 0)
    {
        Engine::Log::Error("[SplinePoint] Container '{}' holds no spline", container.GetGameObject().GetName());
        return;
    }
    // The copy a record still refers to lives on in that record; this follower's share moves to the new one.
    _nativeSpline = NativeSplineUnsafe::CreateNativeSplineFast(*spline, container.GetTransform().LocalToWorldMatrix());
    // The length is that of the world-space copy, so the container's scale counts: 30 m at 2 m/s
    // gives 15 s. A speed of zero or less gives an endless duration instead of a division by zero.
    _duration = maxSpeed > 0.0f ? _nativeSpline.Length() / maxSpeed : std::numeric_limits<float>::infinity();
    // Until the first valid record arrives, pose queries answer with the place where the object
    // stands now, not with the end of an earlier run.
    GetTransform().GetPositionAndRotation(_lastValidPosition, _lastValidRotation);
    _lastElapsedTime = 0.0f;
    _lastNormalizedTime = 0.0f;
    // A record still running on the old copy must not hand its times to the new run.
    _restarted = _registered;
}

void SplinePoint::Reinitialize(float offset, float xOffset)
{
    if (auto* container = _container.Get())
        Initialize(*container, offset, xOffset);
    else
        Engine::Log::Error("[SplinePoint] Reinitialize before Initialize on '{}'", GetGameObject().GetName());
}

void SplinePoint::Activate()
{
    if (_registered)
        return;
    auto* system = _splineEvaluateSystem.Get();
    if (system == nullptr)
    {
        Engine::Log::Error("[SplinePoint] '{}' has no spline system to join", GetGameObject().GetName());
        return;
    }
    // A copy without knots means Initialize has not succeeded yet or the copy has been disposed.
    if (_nativeSpline.KnotCount() == 0)
    {
        Engine::Log::Error("[SplinePoint] '{}' activated before it was given a spline", GetGameObject().GetName());
        return;
    }
    // The record made below starts from the current copy and times, so from here on its results
    // may be stored again.
    _restarted = false;
    system->Register(*this, loopMode, easingMode, _duration, maxSpeed, _offset, _xOffset, SplineAxis::XAxis,
                     SplineAxis::YAxis, alignmentMode, _lastElapsedTime, _lastNormalizedTime);
    _registered = true;
}

void SplinePoint::Deactivate()
{
    if (!_registered)
        return;
    // The record is fetched before Unregister, while the system still holds it for this follower.
    const NativeSplinePointData record = NativeData();
    // After a restart the record still carries the old run. If that stood at 12 s, storing it
    // would make the new run resume at 12 s instead of 0.
    if (record.IsValid && !_restarted)
    {
        _lastElapsedTime = record.ElapsedTime;
        _lastNormalizedTime = record.NormalizedTime;
        _lastValidPosition = record.Position;
        _lastValidRotation = record.Rotation;
    }
    _registered = false;
    if (auto* system = _splineEvaluateSystem.Get())
        system->Unregister(*this);
}

NativeSplinePointData SplinePoint::NativeData()
{
    auto* system = _splineEvaluateSystem.Get();
    if (system == nullptr)
        return {};
    return system->GetNativeData(*this);
}

// Elapsed time is not updated here; only Deactivate stores it, for resuming. An invalid record
// leaves the cache alone, which is what makes the cached pose the last valid one.
void SplinePoint::Refresh()
{
    if (!_registered)
        return;
    const NativeSplinePointData* record = FindRecord();
    if (record == nullptr || !record->IsValid)
        return;
    _lastValidPosition = record->Position;
    _lastValidRotation = record->Rotation;
    _lastNormalizedTime = record->NormalizedTime;
}

const NativeSplinePointData* SplinePoint::FindRecord()
{
    auto* system = _splineEvaluateSystem.Get();
    return system != nullptr ? system->FindNativeData(*this) : nullptr;
}

bool SplinePoint::IsValid()
{
    // An unregistered follower is not valid, even though its cached pose can still be read.
    if (!_registered)
        return false;
    const NativeSplinePointData* record = FindRecord();
    return record != nullptr && record->IsValid;
}

Engine::Vector3 SplinePoint::LastValidPosition()
{
    Refresh();
    return _lastValidPosition;
}

Engine::Quaternion SplinePoint::LastValidQuaternion()
{
    Refresh();
    return _lastValidRotation;
}

void SplinePoint::LastValidTransform(Engine::Vector3& position, Engine::Quaternion& rotation)
{
    Refresh();
    position = _lastValidPosition;
    rotation = _lastValidRotation;
}

bool SplinePoint::IsCompleted()
{
    // The cached time may be old, so it is refreshed before the test. Since the cache survives
    // Deactivate, a finished single run still counts as completed after it has left the system.
    Refresh();
    return _lastNormalizedTime >= 0.99f && loopMode == LoopMode::Once;
}

void SplinePoint::OnDisable()
{
    Deactivate();
}

void SplinePoint::OnDestroy()
{
    // Leave the system first, while this follower still holds its share of the spline that the
    // record refers to.
    Deactivate();
    _nativeSpline.Dispose();
}

void SplinePoint::Dispose()
{
    _nativeSpline.Dispose();
}
