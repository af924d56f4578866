/*
 * Steps spline followers through two record arrays that share slot numbers with the element list:
 * the job writes one, readers get the other. Joins and leaves only enter a queue; ScheduleJob
 * waits for the previous job, applies the queue, then starts the next job over the resulting
 * records. CompleteInFlight is the one place where results cross from the job's array to the
 * readable one, and both scheduling and reading go through it. A change to one array's order or
 * length has to be made in the other array and the list too.
 */
#include "NPC/Splines/SplineEvaluateSystem.h"

#include "NPC/Splines/SplinePoint.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(SplineEvaluateSystem)

namespace
{
constexpr int StartCapacity = 100;
constexpr int ChangesCapacity = 256;
// Followers per batch of the evaluation job: each costs a table walk and a cubic, so small batches only
// add scheduling.
constexpr int RecordsPerBatch = 16;
} // namespace

SplineEvaluateSystem::~SplineEvaluateSystem()
{
    // Teardown can arrive from here, from OnDestroy or through the disposable interface; the ready
    // flag lets the first call do the work and turns later ones into no-ops.
    Dispose();
}

void SplineEvaluateSystem::Construct(Velmora::JobManager::UltimateJobManager& jobManager)
{
    _jobManager = &jobManager;
    Engine::Log::Info("[SplineEvaluateSystem] Constructed");
}

void SplineEvaluateSystem::Awake()
{
    if (_ready)
        return;
    _elements = std::make_unique<StaticList<SplinePoint>>(StartCapacity);
    _nativeData.reserve(StartCapacity);
    _published.reserve(StartCapacity);
    _elementChanges.reserve(ChangesCapacity);
    // Set before joining the manager, because ScheduleJob hands back an empty handle while this is
    // false.
    _ready = true;
    if (auto* manager = _jobManager.Get())
        manager->Register(*this);
    else
        Engine::Log::Error("[SplineEvaluateSystem] No job manager was injected; the followers never move");
}

void SplineEvaluateSystem::OnDestroy()
{
    Dispose();
}

void SplineEvaluateSystem::Register(SplinePoint& splinePoint, LoopMode loopMode, EasingMode easingMode, float duration,
                                    float speed, float offset, float xOffset, SplineAxis objectForward,
                                    SplineAxis objectUp, AlignmentMode alignmentMode, float lastElapsedTime,
                                    float lastNormalizedTime)
{
    if (_markedForDestroy)
        return;
    ElementChange change;
    change.OperationType = ElementOperationType::Add;
    // Only removals are sorted by this index; a join gets its real slot in ApplyChanges.
    change.Index = splinePoint.ElementIndex();
    change.Point = &splinePoint;
    NativeSplinePointData& record = change.PointData;
    record.Spline = splinePoint.NativeSpline();
    // Evaluation continues from these two values, so a follower that rejoins with its last times
    // resumes where it stopped instead of at the start.
    record.ElapsedTime = lastElapsedTime;
    record.NormalizedTime = lastNormalizedTime;
    record.Duration = duration;
    record.Speed = speed;
    record.EasingMode = easingMode;
    record.LoopMode = loopMode;
    record.Offset = offset;
    record.XOffset = xOffset;
    record.ObjectForwardAxis = objectForward;
    record.ObjectUpAxis = objectUp;
    record.AlignmentMode = alignmentMode;
    _elementChanges.push_back(std::move(change));
}

// A leave followed by a join before the next scheduling keeps both entries: the removal is applied
// first, then the join adds a fresh record. A further leave withdraws that join, and the removal
// still stands.
void SplineEvaluateSystem::Unregister(SplinePoint& splinePoint)
{
    if (_markedForDestroy)
        return;
    // A join still waiting is simply withdrawn: applying it after the removal would leave a record for a
    // follower that has left.
    for (auto it = _elementChanges.begin(); it != _elementChanges.end(); ++it)
    {
        if (it->Point == &splinePoint && it->OperationType == ElementOperationType::Add)
        {
            _elementChanges.erase(it);
            return;
        }
    }
    ElementChange change;
    change.OperationType = ElementOperationType::Remove;
    change.Index = splinePoint.ElementIndex();
    change.Point = &splinePoint;
    _elementChanges.push_back(std::move(change));
}

// The index stored in the follower is trusted only if the list holds this same follower at that
// slot; otherwise a stale index would read another follower's record.
bool SplineEvaluateSystem::HasRecord(const SplinePoint& splinePoint) const
{
    if (!_ready || !splinePoint.AddedToList())
        return false;
    const int index = splinePoint.ElementIndex();
    return index >= 0 && index < _elements->Length() && (*_elements)[index] == &splinePoint &&
           index < static_cast<int>(_published.size());
}

NativeSplinePointData SplineEvaluateSystem::GetNativeData(const SplinePoint& splinePoint)
{
    const NativeSplinePointData* record = FindNativeData(splinePoint);
    return record != nullptr ? *record : NativeSplinePointData{};
}

const NativeSplinePointData* SplineEvaluateSystem::FindNativeData(const SplinePoint& splinePoint)
{
    if (_markedForDestroy || !HasRecord(splinePoint))
        return nullptr;
    // The job is a few microseconds long: waiting for it keeps every reader on this frame's evaluation,
    // whatever the machine's load, so a car's pose never depends on how fast a worker was.
    CompleteInFlight();
    // A follower leaving at the next scheduling has no current record to speak of.
    for (const ElementChange& change : _elementChanges)
        if (change.Point == &splinePoint)
            return nullptr;
    return &_published[static_cast<size_t>(splinePoint.ElementIndex())];
}

// Unlike the lookup by follower, this does not consult the queue, so a record whose removal is
// still waiting can be read here.
NativeSplinePointData SplineEvaluateSystem::GetNativeData(int elementIndex)
{
    if (_markedForDestroy || !_ready)
        return {};
    if (elementIndex < 0 || elementIndex >= static_cast<int>(_published.size()))
    {
        Engine::Log::Error("[SplineEvaluateSystem] Index {} is outside the {} records", elementIndex,
                           _published.size());
        return {};
    }
    CompleteInFlight();
    return _published[static_cast<size_t>(elementIndex)];
}

// Call only with no job in flight: the job holds a raw pointer into the record array, and a push
// here may reallocate it.
void SplineEvaluateSystem::ApplyChanges()
{
    // Removals first, highest slot first, so every slot still to be removed stays where it was queued.
    std::stable_sort(_elementChanges.begin(), _elementChanges.end(),
                     [](const ElementChange& a, const ElementChange& b)
                     {
                         if (a.OperationType != b.OperationType)
                             return a.OperationType == ElementOperationType::Remove;
                         // With slots 2 and 4 of five leaving, 4 is popped first, then the record
                         // in slot 3 fills slot 2.
                         if (a.OperationType == ElementOperationType::Remove)
                             return a.Index > b.Index;
                         // Joins compare equal, so the stable sort keeps their queue order and the
                         // later of two joins by one follower wins.
                         return false;
                     });
    for (ElementChange& change : _elementChanges)
    {
        if (change.OperationType == ElementOperationType::Remove)
        {
            // A negative result means the list removed nothing, so the records must stay untouched
            // as well.
            const int index = _elements->RemoveSwapBack(change.Point);
            if (index < 0)
                continue;
            const int last = static_cast<int>(_nativeData.size()) - 1;
            if (index != last)
            {
                // Repeats the list's swap: removing slot 1 of 4 moves record 3 into slot 1, and
                // its Index becomes 1.
                _nativeData[static_cast<size_t>(index)] = std::move(_nativeData[static_cast<size_t>(last)]);
                _published[static_cast<size_t>(index)] = std::move(_published[static_cast<size_t>(last)]);
                _nativeData[static_cast<size_t>(index)].Index = index;
                _published[static_cast<size_t>(index)].Index = index;
            }
            _nativeData.pop_back();
            _published.pop_back();
            continue;
        }
        // A follower already in the list keeps one record: the new one replaces it.
        if (HasRecord(*change.Point))
        {
            const int index = change.Point->ElementIndex();
            change.PointData.Index = index;
            _nativeData[static_cast<size_t>(index)] = change.PointData;
            _published[static_cast<size_t>(index)] = std::move(change.PointData);
            continue;
        }
        _elements->Add(change.Point);
        // If the list did not take the follower, adding a record anyway would shift later records
        // out of step with the list.
        if (!change.Point->AddedToList())
            continue;
        change.PointData.Index = static_cast<int32_t>(_nativeData.size());
        _nativeData.push_back(change.PointData);
        _published.push_back(std::move(change.PointData));
    }
    _elementChanges.clear();
}

// The frame's delta is read here and captured by value, so the job never touches the runtime's
// clock. The captured record pointer stays good because the array changes only after this job has
// been waited for.
Engine::JobHandle SplineEvaluateSystem::ScheduleJob()
{
    if (!_ready || _markedForDestroy)
        return {};
    // A frame without a physics step leaves the last job unwaited; it must end before the records change.
    CompleteInFlight();
    ApplyChanges();
    _totalCountOfEntities = static_cast<int>(_nativeData.size());
    if (_nativeData.empty())
        return {};
    NativeSplinePointData* records = _nativeData.data();
    const float deltaTime = GetRuntime().GetTime().DeltaTime();
    // Each index steps its own record alone, so batches can run in parallel without locks.
    _jobHandle = GetRuntime().Jobs().ScheduleParallelFor(_totalCountOfEntities, RecordsPerBatch,
                                                         [records, deltaTime](int index)
                                                         { Evaluate(records[index], deltaTime); });
    _jobInFlight = true;
    return _jobHandle;
}

// The first reader after scheduling pays for the wait and the copy; later calls return at the flag
// until another job starts.
void SplineEvaluateSystem::CompleteInFlight()
{
    if (!_jobInFlight)
        return;
    _jobHandle.Complete();
    _jobHandle = Engine::JobHandle();
    _jobInFlight = false;
    // Only the evaluated fields change in a job; the spline copies stay as they are.
    for (size_t i = 0; i < _nativeData.size(); ++i)
    {
        const NativeSplinePointData& from = _nativeData[i];
        NativeSplinePointData& to = _published[i];
        to.IsValid = from.IsValid;
        to.Position = from.Position;
        to.Rotation = from.Rotation;
        to.ElapsedTime = from.ElapsedTime;
        to.NormalizedTime = from.NormalizedTime;
    }
}

void SplineEvaluateSystem::Dispose()
{
    if (!_ready)
        return;
    _ready = false;
    // From here on, joins and leaves are ignored and lookups by follower return nothing.
    _markedForDestroy = true;
    if (auto* manager = _jobManager.Get())
        manager->Unregister(*this);
    // The job writes into the record array, so it has to end before the arrays are cleared below.
    CompleteInFlight();
    // A follower whose removal still waits may be gone already (a scene tears its followers down first).
    auto leaving = [this](const SplinePoint* point)
    {
        return std::any_of(_elementChanges.begin(), _elementChanges.end(),
                           [point](const ElementChange& change)
                           { return change.Point == point && change.OperationType == ElementOperationType::Remove; });
    };
    for (SplinePoint* point : *_elements)
        if (point != nullptr && !leaving(point))
            point->SetAddedToList(false);
    _elements->Clear();
    _nativeData.clear();
    _published.clear();
    _elementChanges.clear();
}

// Maps elapsed seconds to an eased path fraction. For Loop without easing, 5 s at a duration of 2
// s gives fmod 1, so 0.5.
float SplineEvaluateSystem::NormalizedTime(float elapsed, float duration, float previous, EasingMode easing,
                                           LoopMode loop)
{
    const bool easesIn = easing == EasingMode::EaseIn || easing == EasingMode::EaseInOut;
    float t = 0.0f;
    switch (loop)
    {
    case LoopMode::Once:
        // A zero duration makes this 0/0; the finite check below turns that NaN into 0.
        t = std::min(elapsed, duration) / duration;
        break;
    case LoopMode::Loop:
        t = std::fmod(elapsed, duration) / duration;
        break;
    case LoopMode::LoopEaseInOnce:
    {
        // The squared first run ends at twice the average speed, so later runs take half the
        // duration, linearly, and speed does not jump. With EaseIn and a duration of 4 s, 2 s
        // gives 0.25 and 5 s gives 0.5.
        const float d = easesIn && elapsed >= duration ? duration * 0.5f : duration;
        t = std::fmod(elapsed, d) / d;
        if (easesIn && elapsed < duration)
            t = t * t;
        break;
    }
    case LoopMode::PingPong:
    {
        // One period is out and back. With a duration of 2 s, 1 s and 3 s both give 0.5, the
        // second on the way back.
        float r = elapsed - 2.0f * duration * std::floor(elapsed / (2.0f * duration));
        r = std::clamp(r, 0.0f, 2.0f * duration);
        t = (duration - std::fabs(r - duration)) / duration;
        break;
    }
    default:
        t = 0.0f;
        break;
    }
    // An infinite duration (a zero speed) keeps the follower at its start.
    if (!std::isfinite(t))
        t = 0.0f;
    if (loop != LoopMode::LoopEaseInOnce)
    {
        switch (easing)
        {
        case EasingMode::EaseIn:
            t = t * t;
            break;
        case EasingMode::EaseOut:
            t = t * (2.0f - t);
            break;
        case EasingMode::EaseInOut:
            // The two halves meet at 0.5; 0.25 becomes 0.125 and 0.75 becomes 0.875.
            t = t <= 0.5f ? 2.0f * t * t : 4.0f * t - 2.0f * t * t - 1.0f;
            break;
        default:
            break;
        }
    }
    if (t == 0.0f)
        return 0.0f;
    // Taking one off first holds a finished single run at 1: a previous 1 gives 0 + 1, where a
    // plain floor would add another 1 on each call.
    return std::floor(previous >= 1.0f ? previous - 1.0f : previous) + t;
}

void SplineEvaluateSystem::Evaluate(NativeSplinePointData& record, float deltaTime)
{
    // A follower without a spline copy has nothing to evaluate; its owner keeps reading its cache.
    if (record.Spline.KnotCount() == 0)
        return;
    // Elapsed time is never wrapped here; the loop mode folds it in NormalizedTime.
    record.ElapsedTime += deltaTime;
    record.NormalizedTime =
        NormalizedTime(record.ElapsedTime, record.Duration, record.NormalizedTime, record.EasingMode, record.LoopMode);
    // The offset shifts the start and wraps past the end: 0.8 with an offset of 0.3 is evaluated
    // at 0.1.
    float s = std::fmod(record.NormalizedTime + record.Offset, 1.0f);
    // A finished single run stays at the end rather than wrapping back to the start.
    if (record.LoopMode == LoopMode::Once && record.NormalizedTime >= 1.0f && s <= 0.0f)
        s = 1.0f;
    float u = 0.0f;
    const int curve = record.Spline.SplineToCurveT(s, u, true);
    u = std::clamp(u, 0.0f, 1.0f);
    const Platform::BezierCurve& c = record.Spline.Curve(curve);
    const Engine::Vector3 p = c.Evaluate(u);
    const Engine::Vector3 tangent = Engine::Normalize(c.EvaluateTangent(u));
    record.Rotation = Engine::LookRotation(tangent, Engine::Vectors::Up);
    // The sideways shift follows the rotation just computed, so it stays beside the path through
    // bends.
    record.Position = p + (record.Rotation * Engine::Vectors::Right) * record.XOffset;
    // Readers see this only after the job's results are copied, so a new follower reads invalid
    // until its first evaluation completes.
    record.IsValid = true;
}
