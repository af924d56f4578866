/*
 * Owns a rope's particle buffers and runs its simulation as jobs, one update at a time. UpdateRope
 * completes the previous step, hands its feedback to rigid bodies, runs the pre-processors,
 * gathers contacts and connections on the main thread, then schedules the step with interpolation
 * and renderer jobs behind it. LateUpdate completes those jobs and draws. Between the two the
 * buffers belong to the jobs, and the data guard stands between them and the public accessors.
 * Initialize builds everything on first need, Dispose releases it, and a split makes two new ropes
 * from copies of the object.
 */
#include "Plugins/Ropes/Rope.h"

#include "Plugins/Ropes/CordelleManager.h"
#include "Plugins/Ropes/Curves/Utilities.h"
#include "Plugins/Ropes/IRopeJobAssigner.h"
#include "Plugins/Ropes/IRopeSplitReceiver.h"
#include "Plugins/Ropes/IRopeUpdatePostProcessor.h"
#include "Plugins/Ropes/IRopeUpdatePreProcessor.h"
#include "Plugins/Ropes/InterpolatePositionsJob.h"
#include "Plugins/Ropes/RigidbodyExtensions.h"
#include "Plugins/Ropes/SimulateRopeJob.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/SceneSerializer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmora::Cordelle
{

BIRDTOWN_REGISTER_COMPONENT(Rope)

namespace
{
constexpr const char* RopeAccessMessage =
    "This method using native data that cannot be accessed before simulation done. Call it from an "
    "IRopeUpdatePreProcessor (PreProcessRope) or from the physics step instead.";

// Authored spawn curves are capped like every authored capacity.
constexpr int RopeMaxParticles = 65536;
// Updates a queued overlap may wait for its batch; the factory's ring reuses a buffer after five batches,
// and a reused buffer would answer with another sphere's colliders.
constexpr int RopeOverlapMaxAge = 3;

// Keeps NaN and infinite contact points and normals from being stored as collision planes, from
// where they would reach the particles.
bool RopeIsFinite(const Engine::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void Rope::SimulationSettings::Serialize(Engine::Archive& archive)
{
    archive.Field("enabled", enabled);
    archive.Field("resolution", resolution);
    archive.Field("massPerMeter", massPerMeter);
    archive.Field("stiffness", stiffness);
    archive.Field("energyLoss", energyLoss);
    archive.Field("lengthMultiplier", lengthMultiplier);
    archive.Field("gravityMultiplier", gravityMultiplier);
    // Records that gravity was authored, so that Awake does not replace it with the scene's value.
    // Only reading counts; writing leaves the flag alone.
    if (archive.IsReading() && archive.Has("gravity"))
        hasGravity = true;
    archive.Field("gravity", gravity);
    archive.Field("substeps", substeps);
    archive.Field("solverIterations", solverIterations);
}

void Rope::CollisionSettings::Serialize(Engine::Archive& archive)
{
    archive.Field("enabled", enabled);
    archive.Field("influenceRigidbodies", influenceRigidbodies);
    archive.Field("stride", stride);
    archive.Field("friction", friction);
    archive.Field("collisionMargin", collisionMargin);
    archive.Field("ignoreLayers", ignoreLayers);
    archive.Field("selfCollision", selfCollision);
    archive.Field("selfCollisionRadius", selfCollisionRadius);
    archive.Field("ropesToCollide", ropesToCollide);
}

// The job lives on the heap because the scheduled lambda holds a plain pointer to it.
Rope::Rope() : _dataGuard(RopeAccessMessage), _job(std::make_unique<SimulateRopeJob>()) {}

Rope::~Rope()
{
    Dispose();
}

// Without a factory no overlap queries are made, and contacts come only from the line cast for
// fast particles.
void Rope::Construct(OverlapSphereFactory* overlapSphereFactory)
{
    _overlapSphereFactory = overlapSphereFactory;
}

// InstantiateSplitRope finds the rope in a written document by the names "spawnPoints" and
// "simulation" and overwrites "isLoop", so renaming any of these here has to be matched there.
void Rope::Serialize(Engine::Archive& archive)
{
    archive.Field("ropeRenderer", ropeRenderer);
    archive.Field("radius", radius);
    archive.Field("isLoop", isLoop);
    archive.Field("spawnPoints", spawnPoints);
    archive.Field("interpolation", interpolation);
    archive.Field("ropePreProcessors", ropePreProcessors);
    archive.Field("ropePostProcessors", ropePostProcessors);
    archive.Field("simulation", simulation);
    archive.Field("collisions", collisions);
}

void Rope::Awake()
{
    if (!simulation.hasGravity)
        simulation.gravity = Engine::Physics::GetGravity(*this);
}

// Usually finds the work done by OnEnable; Initialize returns at once when the buffers already
// exist.
void Rope::Start()
{
    Initialize();
}

void Rope::OnEnable()
{
    // A rope that cannot be built, for instance with fewer than two spawn points, is never
    // registered with the manager.
    if (!Initialize())
        return;
    CompleteSimulationFrame();
    CordelleManager::Instance(*this).RegisterRope(*this);
}

void Rope::OnDisable()
{
    if (!_initialized)
        return;
    CompleteSimulationFrame();
    // Makes the next UpdateRope drop connections and pins from before the pause instead of
    // applying their feedback.
    _simulationDisabledPrevFrame = true;
    if (CordelleManager* manager = CordelleManager::Current())
        manager->RemoveRope(*this);
}

void Rope::OnDestroy()
{
    // Taken out of the manager before the buffers go, and also when the rope was never
    // initialised.
    if (CordelleManager* manager = CordelleManager::Current())
        manager->RemoveRope(*this);
    if (!_initialized)
        return;
    Dispose();
}

float Rope::FixedDeltaTime() const
{
    return GetRuntime().GetTime().FixedDeltaTime();
}

// Builds all buffers from the spawn points; returns true at once if that is already done and false
// if it cannot be. Many public methods call it first, so a rope can be used before its own Start.
// A false result leaves _initialized unset, and a later call tries again.
bool Rope::Initialize()
{
    if (_initialized)
        return true;
    if (spawnPoints.size() < 2)
        return false;

    // Spacing and sampling are both measured on the world-space curve, so a scaled object gets its particles
    // spread over the whole curve instead of running past or stopping short of its end.
    const Engine::Transform& transform = GetTransform();
    std::vector<Engine::Vector3> world(spawnPoints.size());
    for (size_t i = 0; i < spawnPoints.size(); ++i)
        world[i] = transform.TransformPoint(spawnPoints[i]);
    const float curveLength = Utilities::GetLengthOfCurve(world);
    if (!std::isfinite(curveLength))
    {
        Engine::Log::Error("[Rope] '{}' has a spawn curve of no finite length; it is not simulated",
                           GetGameObject().GetName());
        return false;
    }
    // The floors are written back into the settings, so they also hold for later readers such as
    // the feedback's particle mass.
    simulation.resolution = std::max(simulation.resolution, 0.01f);
    simulation.massPerMeter = std::max(simulation.massPerMeter, 0.01f);
    const double wanted = std::floor(static_cast<double>(curveLength) * simulation.resolution);
    // Clamped while still a double, because converting an out-of-range value to int is undefined.
    // A curve of 2.5 m at resolution 5 wants 12.5, which gives 12 segments, 13 particles and a
    // spacing of about 0.208 m. A curve of length 0 still gets one segment.
    int segmentCount = static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(RopeMaxParticles - 1)));
    if (wanted > RopeMaxParticles - 1)
        Engine::Log::Error("[Rope] '{}' would need {} particles; it is capped at {}", GetGameObject().GetName(),
                           wanted + 1, RopeMaxParticles);

    _measurements = Measurements();
    _measurements.spawnCurveLength = curveLength;
    _measurements.segmentCount = segmentCount;
    _measurements.particleCount = segmentCount + 1;
    _measurements.particleSpacing = curveLength / static_cast<float>(segmentCount);
    const int count = _measurements.particleCount;

    _nativeRope.positions = Engine::NativeList<Engine::Vector3>(count);
    _nativeRope.prevPositions = Engine::NativeList<Engine::Vector3>(count);
    _nativeRope.particleSettings = Engine::NativeList<ParticleSettings>(count);
    PlaceOnSpawnCurve(_nativeRope.positions, count, _measurements.particleSpacing);
    // Previous positions equal to the current ones mean the rope starts at rest.
    _nativeRope.prevPositions.AddRange(_nativeRope.positions.AsSpan());
    for (int i = 0; i < count; ++i)
        _nativeRope.particleSettings.Add(ParticleSettings{1.0f, simulation.stiffness, true, true});
    // Measured through the placed particles. Around a bend they cut the corner, so this can be
    // shorter than spawnCurveLength; the particle mass and the split lengths are based on it.
    _measurements.realCurveLength =
        Utilities::GetLengthOfCurve(std::span<const Engine::Vector3>(_nativeRope.positions.AsSpan()));
    if (interpolation != RopeInterpolation::None)
        _interpolatedPositions =
            Engine::NativeArray<Engine::Vector3>(std::span<const Engine::Vector3>(_nativeRope.positions.AsSpan()));

    // The serialized lists may hold empty references or behaviours without the interface; only
    // usable ones go into the working lists.
    _preprocessors.clear();
    for (const auto& ref : ropePreProcessors)
        if (dynamic_cast<IRopeUpdatePreProcessor*>(ref.Get()) != nullptr)
            _preprocessors.push_back(ref);
    _postprocessors.clear();
    for (const auto& ref : ropePostProcessors)
        if (dynamic_cast<IRopeUpdatePostProcessor*>(ref.Get()) != nullptr)
            _postprocessors.push_back(ref);
    // Room for at least one entry, even when no rope is listed.
    _ropesToCollide =
        Engine::NativeList<NativeRope>(std::max<int>(1, static_cast<int>(collisions.ropesToCollide.size())));

    _isChanged = Engine::NativeArray<char>(1);
    _sweepState = Engine::NativeArray<char>(1);
    // Starts the sweep state at 1, which the job receives as its forward flag.
    _sweepState[0] = 1;
    _collisionPlanesActive = Engine::NativeArray<int32_t>(count);
    // One flat array for all particles: plane k of particle i is at MaxCollisionPlanesPerParticle
    // * i + k. The list of bodies below uses the same slots but stays on the main thread; the job
    // is not given it.
    _collisionPlanes = Engine::NativeArray<CollisionPlane>(MaxCollisionPlanesPerParticle * count);
    _collisionRigidbodies.assign(static_cast<size_t>(MaxCollisionPlanesPerParticle * count), {});
    _queuedRigidbodyConnections.clear();
    _liveRigidbodyConnections.clear();
    _particleTargets = Engine::NativeArray<ParticleTarget>(InitialParticleTargets);
    // Default targets carry particle index -1, so every slot starts out free.
    for (ParticleTarget& target : _particleTargets)
        target = ParticleTarget();
    _particleTargetFeedbacks = Engine::NativeArray<Engine::Vector3>(InitialParticleTargets);
    _overlapList.assign(static_cast<size_t>(count), OverlapCandidates());
    _simulationTimeDebt = 0.0f;

    // Set before the callbacks below, because they receive this rope and may call accessors that
    // begin with Initialize; with the flag still unset that would start a second build inside this
    // one.
    _initialized = true;
    if (BaseRopeRenderer* renderer = ropeRenderer.Get())
        renderer->Initialize(*this);
    for (const auto& ref : _preprocessors)
        if (auto* processor = dynamic_cast<IRopeUpdatePreProcessor*>(ref.Get()))
            processor->Initialize(*this);
    for (const auto& ref : _postprocessors)
        if (auto* processor = dynamic_cast<IRopeUpdatePostProcessor*>(ref.Get()))
            processor->Initialize(*this);
    return true;
}

// Fills out with count points spaced evenly along the world-space spawn curve. It uses the
// transform as it stands now, and since UpdateRope moves the object onto particle 0, a later reset
// starts from where the object is at that time.
void Rope::PlaceOnSpawnCurve(Engine::NativeList<Engine::Vector3>& out, int count, float spacing) const
{
    const Engine::Transform& transform = GetTransform();
    std::vector<Engine::Vector3> world(spawnPoints.size());
    for (size_t i = 0; i < spawnPoints.size(); ++i)
        world[i] = transform.TransformPoint(spawnPoints[i]);
    out.Clear();
    // One walk along the curve for all the particles; past its end they stand on its last point.
    int segment = 1;
    // Segment and covered carry the walk's progress from one call to the next, so the distances
    // must not decrease. The matrix passed is the identity because the points are already in world
    // space.
    float covered = 0.0f;
    for (int i = 0; i < count; ++i)
        out.Add(Utilities::GetPointAlongCurve(world, Engine::Matrix4x4(1.0f), spacing * static_cast<float>(i), segment,
                                              covered));
}

// Builds the rope if needed. If that fails, the caller gets the measurements as they stand,
// without an error.
Measurements Rope::GetMeasurements()
{
    Initialize();
    return _measurements;
}

bool Rope::IsChanged()
{
    // The flag of the last completed step: the job writes it only after the manager's flush, so a job
    // assigner asking right after scheduling reads the previous step's answer.
    return _initialized && _isChanged.IsCreated() && _isChanged[0] != 0;
}

// Waits for the step and everything chained to it, then gives the buffers back to the main thread.
// Code that resizes, releases or rewrites them has to come after this.
void Rope::CompleteSimulationFrame()
{
    _dataGuard.Complete();
}

void Rope::RefreshRopesToCollide()
{
    // Rebuilt on each step, since the listed ropes may have been destroyed, disposed or
    // initialised since the last one. The rope itself is skipped as well; self-collision is a
    // separate setting of the job.
    _ropesToCollide.Clear();
    // Destroyed or not yet initialised ropes are left out: their buffers are released or missing, and a
    // step must never be handed a descriptor of freed storage.
    for (const auto& ref : collisions.ropesToCollide)
    {
        Rope* other = ref.Get();
        if (other == nullptr || other == this || !other->_initialized || !other->_nativeRope.IsCreated())
            continue;
        _ropesToCollide.Add(other->_nativeRope);
    }
}

// Runs one update and returns the handle of all its jobs, or an empty handle when nothing was
// scheduled. The order matters: old feedback first, then the pre-processors that may move
// particles and queue connections, then the contact and connection data built from the result, and
// last the jobs that read it.
Engine::JobHandle Rope::UpdateRope(const Engine::JobHandle& handle)
{
    if (!_initialized)
        return {};
    // The flag tells the first update after the pause to throw away what was queued or live before
    // it.
    if (!simulation.enabled)
    {
        _simulationDisabledPrevFrame = true;
        return {};
    }
    // A step of an earlier update that no late callback completed (the rope was updated twice in a frame).
    CompleteSimulationFrame();
    _timeSinceFixedUpdate = 0.0f;

    if (_simulationDisabledPrevFrame)
    {
        // Connections queued or live when the simulation stopped are stale; their pins are undone.
        for (auto it = _liveRigidbodyConnections.rbegin(); it != _liveRigidbodyConnections.rend(); ++it)
            if (it->pinnedParticle && IsValidIndex(it->target.particleIndex))
                _nativeRope.particleSettings[it->target.particleIndex].massMultiplier = it->massBeforePin;
        // Without this, bodies would receive feedback from a step that ended long before the pause
        // did.
        _queuedRigidbodyConnections.clear();
        _liveRigidbodyConnections.clear();
        _simulationDisabledPrevFrame = false;
    }
    else
    {
        // Before the pre-processors, so a pin they set this update is not undone by the feedback.
        ApplyRigidbodyFeedback();
    }

    // An index with the size read anew each round, so a processor may insert another one while the
    // loop runs. A destroyed processor gives a null cast and is skipped.
    for (size_t i = 0; i < _preprocessors.size(); ++i)
        if (auto* processor = dynamic_cast<IRopeUpdatePreProcessor*>(_preprocessors[i].Get()))
            processor->PreProcessRope(*this);
    // A pre-processor may have switched the simulation off or destroyed the buffers.
    if (!_initialized || !simulation.enabled)
        return {};

    // The object follows its first particle. This happens before the renderer jobs are scheduled,
    // because they capture the object's world-to-local matrix.
    if (_nativeRope.Length() > 0)
        GetTransform().SetPosition(_nativeRope.positions[0]);

    // Contacts are read from the particle positions as the pre-processors left them.
    UpdateCollisionPlanes();
    // Follows the pre-processors so that connections they register take part in this same step.
    PrepareRigidbodyConnections();

    // Sub-steps follow game time: each is a fixed fraction of the physics step, and a frame runs as many as
    // the game time owed needs, so the rope moves at the same speed whatever the frame rate.
    const int substeps = std::clamp<int>(simulation.substeps, 1, 10);
    const float substepTime = FixedDeltaTime() / static_cast<float>(substeps);
    int ranSubsteps = 0;
    if (substepTime > 0.0f)
    {
        // With a fixed step of 0.02 s and 4 sub-steps, each is 0.005 s. A frame of 0.012 s then
        // owes 2 of them and carries 0.002 s over to the next frame.
        _simulationTimeDebt += std::max(0.0f, GetRuntime().GetTime().DeltaTime());
        const int owed = static_cast<int>(std::floor(_simulationTimeDebt / substepTime));
        const int most = MaxStepsPerFrame * substeps;
        if (owed > most)
        {
            // A long frame is cut to the most steps allowed and its remaining debt is dropped;
            // carrying it over would make the following frames run at the limit too.
            ranSubsteps = most;
            _simulationTimeDebt = 0.0f;
        }
        else
        {
            ranSubsteps = owed;
            _simulationTimeDebt -= static_cast<float>(owed) * substepTime;
        }
    }
    // Kept for later: the next update's feedback divides by the time that was really simulated,
    // and interpolation needs the sub-step length.
    _ranSubsteps = ranSubsteps;
    _ranSubstepTime = substepTime;
    _lastSubsteps = ranSubsteps;

    RefreshRopesToCollide();
    SimulateRopeJob& job = *_job;
    // The job is filled in place, which is allowed because the previous run was completed at the
    // top of this method. Settings clamped here are clamped for the job alone; the authored values
    // stay as they are.
    job.substepTime = substepTime;
    job.externalAcceleration = simulation.gravity * std::clamp(simulation.gravityMultiplier, 0.0f, 1.0f);
    // The loss becomes the share that is kept: a loss of 0.01 gives 0.99.
    job.energyKept = 1.0f - std::clamp(simulation.energyLoss, 0.0f, 1.0f);
    job.rope = _nativeRope;
    job.ropesToCollide = _ropesToCollide;
    job.isLoop = isLoop;
    job.substeps = ranSubsteps;
    job.solverIterations = std::clamp<int>(simulation.solverIterations, 1, 32);
    job.stiffness = simulation.stiffness;
    // The multiplier stretches or shrinks the rest distance without changing the number of
    // particles: 0.2 m at 1.5 becomes 0.3 m.
    job.desiredSpacing = _measurements.particleSpacing * std::clamp(simulation.lengthMultiplier, 0.0f, 2.0f);
    job.collisionsEnabled = collisions.enabled;
    job.selfCollision = collisions.selfCollision;
    // The same sum is the reach in UpdateCollisionPlanes; change both together, or contacts are
    // gathered for another thickness than the one they are solved with.
    job.radius = std::clamp(radius, 0.01f, 1.0f) + std::clamp(collisions.collisionMargin, 0.0f, 1.0f);
    job.selfRadius = collisions.selfCollisionRadius;
    job.friction = std::clamp(collisions.friction, 0.0f, 20.0f);
    job.maxCollisionPlanesPerParticle = MaxCollisionPlanesPerParticle;
    job.collisionPlanesActive = _collisionPlanesActive;
    job.collisionPlanes = _collisionPlanes;
    job.particleTargets = _particleTargets;
    job.particleTargetFeedbacks = _particleTargetFeedbacks;
    job.isChanged = _isChanged;
    job.sweepForward = _sweepState;

    Engine::JobSystem& jobs = GetRuntime().Jobs();
    // The lambda holds a raw pointer, so the job object must be neither changed nor destroyed
    // before the guard completes. The step is scheduled even when no sub-step is owed.
    _dataGuard.Begin(jobs.Schedule([step = _job.get()]() { step->Execute(); }, handle));
    // Interpolation and the assigned jobs all depend on this one handle and not on each other.
    // They may run side by side, so none of them may write to what another reads.
    const Engine::JobHandle stepped = _dataGuard.Handle();
    if (interpolation != RopeInterpolation::None)
        _dataGuard.Extend(ScheduleInterpolationJob(stepped));
    // Each assigner's job is added to the guard, so completing the frame also waits for the
    // renderers' smoothing buffers.
    for (size_t i = 0; i < _jobsToAssign.size(); ++i)
        _dataGuard.Extend(_jobsToAssign[i]->ScheduleRopeJob(*this, stepped));
    return _dataGuard.Handle();
}

// Schedules the job that fills the interpolated positions from the last two sets of particle
// positions. An empty handle means there is nothing to do.
Engine::JobHandle Rope::ScheduleInterpolationJob(const Engine::JobHandle& after)
{
    const int count = _nativeRope.Length();
    const float step = InterpolationStep();
    if (!(step > 0.0f))
        return {};
    // The game time owed after the sub-steps run is the time since the last of them.
    const float sinceStep = std::clamp(_simulationTimeDebt, 0.0f, step);
    Engine::JobSystem& jobs = GetRuntime().Jobs();
    if (interpolation == RopeInterpolation::Extrapolate)
    {
        ExtrapolatePositionsJob job{_nativeRope.positions, _nativeRope.prevPositions, _interpolatedPositions, sinceStep,
                                    1.0f / step};
        return jobs.Schedule(
            [job, count]()
            {
                for (int i = 0; i < count; ++i)
                    job.Execute(i);
            },
            after);
    }
    InterpolatePositionsJob job{_nativeRope.positions, _nativeRope.prevPositions, _interpolatedPositions, sinceStep,
                                1.0f / step};
    return jobs.Schedule(
        [job, count]()
        {
            for (int i = 0; i < count; ++i)
                job.Execute(i);
        },
        after);
}

// Refreshes the interpolated positions without running a step. Any running frame is completed
// first, because the guard is then started again with this job alone.
Engine::JobHandle Rope::ScheduleInterpolation()
{
    if (!_initialized || interpolation == RopeInterpolation::None)
        return {};
    CompleteSimulationFrame();
    if (!(InterpolationStep() > 0.0f))
        return {};
    _dataGuard.Begin(ScheduleInterpolationJob({}));
    // Hands the job to the workers now instead of leaving it queued until someone waits for it.
    GetRuntime().Jobs().ScheduleBatchedJobs();
    return _dataGuard.Handle();
}

// The length of the sub-step the interpolation spans, or 0 when there is nothing to interpolate.
float Rope::InterpolationStep() const
{
    // The lengths must match because the jobs write one result per particle. If interpolation was
    // off at Initialize, the array was never created and the answer is 0.
    const int count = _nativeRope.Length();
    if (count == 0 || !_interpolatedPositions.IsCreated() || _interpolatedPositions.Length() != count)
        return 0.0f;
    // The fallback is for a rope that has not been updated yet, which has no recorded sub-step
    // time.
    return _ranSubstepTime > 0.0f ? _ranSubstepTime
                                  : FixedDeltaTime() / static_cast<float>(std::max(1, simulation.substeps));
}

// Ends the frame begun by UpdateRope. The renderer reads the particles and its own smoothed buffer
// on the main thread, so it may run only after the jobs have completed.
void Rope::LateUpdate()
{
    if (!_initialized)
        return;
    // Completed whatever the setting: a rope switched off between its update and now still gets its
    // buffers back, instead of refusing every accessor until some later step.
    CompleteSimulationFrame();
    if (!simulation.enabled)
        return;
    _timeSinceFixedUpdate += GetRuntime().GetTime().DeltaTime();
    if (BaseRopeRenderer* renderer = ropeRenderer.Get())
        renderer->UpdateRender(*this);
}

// Gives the push the last step recorded at contacts and connections back to the rigid bodies, then
// undoes the pins of that step. It works on the live connections of the previous update, so it
// must run before PrepareRigidbodyConnections refills them and overwrites the targets.
void Rope::ApplyRigidbodyFeedback()
{
    const int count = _measurements.particleCount;
    const int iterations = std::clamp<int>(simulation.solverIterations, 1, 32);
    // Feedback is turned into an impulse by particle mass over simulated time. At 1 kg per metre,
    // 2 m and 20 particles, a particle weighs 0.1 kg; 4 sub-steps of 0.005 s with 2 iterations
    // make 0.04 s, so the scale is 2.5.
    const float simulated = _ranSubstepTime * static_cast<float>(_ranSubsteps) * static_cast<float>(iterations);
    // No step ran (a frame shorter than a sub-step): there is no push to hand back.
    const float particleMass = count > 0 ? simulation.massPerMeter * _measurements.realCurveLength / count : 0.0f;
    const float scale = simulated > 0.0f ? particleMass / simulated : 0.0f;

    if (scale > 0.0f && collisions.enabled && collisions.influenceRigidbodies)
    {
        // Must be clamped as in UpdateCollisionPlanes, so that the particles visited here are the
        // ones that were given planes.
        const int stride = std::clamp<int>(collisions.stride, 1, 20);
        for (int i = 0; i < count; i += stride)
        {
            const int active = std::min(_collisionPlanesActive[i], MaxCollisionPlanesPerParticle);
            for (int k = 0; k < active; ++k)
            {
                const int slot = MaxCollisionPlanesPerParticle * i + k;
                Engine::Rigidbody* body = _collisionRigidbodies[static_cast<size_t>(slot)].Get();
                // Contacts with static colliders have no body, and kinematic bodies are not moved
                // by impulses.
                if (body == nullptr || body->IsKinematic())
                    continue;
                const CollisionPlane& plane = _collisionPlanes[slot];
                RigidbodyExtensions::ApplyImpulseNow(*body, plane.point, plane.feedback * scale);
            }
        }
    }

    // Connections beyond the last target slot were not part of the step, so they have neither
    // feedback nor a pin to undo.
    const int enforced = std::min<int>(static_cast<int>(_liveRigidbodyConnections.size()), _particleTargets.Length());
    for (int j = 0; j < enforced; ++j)
    {
        const RigidbodyConnection& connection = _liveRigidbodyConnections[static_cast<size_t>(j)];
        Engine::Rigidbody* body = connection.rigidbody.Get();
        if (body == nullptr || scale <= 0.0f)
            continue;
        const Engine::Vector3 impulse = _particleTargetFeedbacks[j] * scale;
        // Computed once and used for both calls below, which is valid because they change the
        // body's velocities and not its rotation.
        const Engine::Matrix3x3 invInertia = RigidbodyExtensions::GetInvInertiaTensor(*body);
        RigidbodyExtensions::ApplyImpulseNow(*body, invInertia, connection.target.position, impulse);
        if (connection.rigidbodyDamping > 0.0f)
        {
            // An impulse too small to normalise gives a zero direction, for which the damping call
            // changes nothing.
            const float squared = Engine::SqrMagnitude(impulse);
            const Engine::Vector3 direction =
                squared > std::numeric_limits<float>::min() ? impulse / std::sqrt(squared) : Engine::Vector3(0.0f);
            // With a desired speed of 0 the point keeps 1 - damping of its speed along the
            // impulse: damping 0.25 turns 4 into 3.
            RigidbodyExtensions::SetPointVelocityNow(*body, invInertia, connection.target.position, direction, 0.0f,
                                                     connection.rigidbodyDamping);
        }
    }
    // Only the pins a kinematic body set for the step are undone, newest first, so a particle pinned by
    // something else (a pin connection, or two bodies at once) keeps its mass factor.
    for (int j = enforced - 1; j >= 0; --j)
    {
        const RigidbodyConnection& connection = _liveRigidbodyConnections[static_cast<size_t>(j)];
        if (connection.pinnedParticle && IsValidIndex(connection.target.particleIndex))
            _nativeRope.particleSettings[connection.target.particleIndex].massMultiplier = connection.massBeforePin;
    }
    // Connections last for one step; whoever wants to keep one registers it again for every
    // update.
    _liveRigidbodyConnections.clear();
}

// Moves the queued connections into the live list and writes one target slot for each, in the same
// order. ApplyRigidbodyFeedback pairs slot j with connection j, so the live list must stay as it
// is until then; this is why new registrations go into a separate queue.
void Rope::PrepareRigidbodyConnections()
{
    _liveRigidbodyConnections.insert(_liveRigidbodyConnections.end(), _queuedRigidbodyConnections.begin(),
                                     _queuedRigidbodyConnections.end());
    _queuedRigidbodyConnections.clear();

    const int live = static_cast<int>(_liveRigidbodyConnections.size());
    if (live > _particleTargets.Length())
    {
        // Doubling leaves room for more connections before the next reallocation: 5 live ones ask
        // for 10 slots, up to the maximum. The arrays can be replaced because no step is running,
        // and their old feedback has already been applied.
        const int wanted = std::min(2 * live, MaxRigidbodyConnections);
        if (wanted > _particleTargets.Length())
        {
            _particleTargets.Dispose();
            _particleTargetFeedbacks.Dispose();
            _particleTargets = Engine::NativeArray<ParticleTarget>(wanted);
            _particleTargetFeedbacks = Engine::NativeArray<Engine::Vector3>(wanted);
        }
    }
    if (live > MaxRigidbodyConnections)
        Engine::Log::Warning("[Rope] Encountered too many live rigid body connections ({}) this frame. Limiting "
                             "enforcement to the max value ({}) to avoid a performance drop...",
                             live, MaxRigidbodyConnections);

    const int slots = _particleTargets.Length();
    for (int j = 0; j < slots; ++j)
    {
        if (j >= live)
        {
            // Slots without a connection are reset, or the step would still see last update's
            // targets in them.
            _particleTargets[j] = ParticleTarget();
            continue;
        }
        RigidbodyConnection& connection = _liveRigidbodyConnections[static_cast<size_t>(j)];
        // A copy, so that setting the stiffness to 0 for a missing body leaves the connection
        // itself unchanged.
        ParticleTarget target = connection.target;
        Engine::Rigidbody* body = connection.rigidbody.Get();
        // The body is gone. The slot is kept, so later connections keep their index, but it no
        // longer pulls.
        if (body == nullptr)
            target.stiffness = 0.0f;
        else if (body->IsKinematic() && IsValidIndex(target.particleIndex))
        {
            // The body drives the particle completely for this step.
            float& mass = _nativeRope.particleSettings[target.particleIndex].massMultiplier;
            connection.pinnedParticle = true;
            // With two kinematic bodies on one particle of mass factor 1, the first saves 1 and
            // the second saves 0. Undoing them newest first puts back 0 and then 1; the other
            // order would leave the particle pinned.
            connection.massBeforePin = mass;
            mass = 0.0f;
        }
        _particleTargets[j] = target;
    }
}

// Builds the contact planes the step will solve against. Nearby colliders come from overlap
// queries queued in earlier updates, while the planes themselves are worked out anew from the
// current particle positions. Each particle has a fixed number of slots, and
// _collisionPlanesActive says how many of them are in use.
void Rope::UpdateCollisionPlanes()
{
    // The old planes may stay in place, because both the job and the feedback check the same
    // setting.
    if (!collisions.enabled)
        return;
    const int count = _measurements.particleCount;
    const int stride = std::clamp<int>(collisions.stride, 1, 20);
    const float reach = std::clamp(radius, 0.01f, 1.0f) + std::clamp(collisions.collisionMargin, 0.0f, 1.0f);
    const int layerMask = Engine::Physics::AllLayers & ~collisions.ignoreLayers;
    const float fixedDelta = FixedDeltaTime();

    for (int i = 0; i < count; ++i)
    {
        // With stride 3, particles 0, 3 and 6 are tested and those between get no planes. Their
        // count is set to zero because the stride can change while the rope lives.
        if (i % stride != 0)
        {
            _collisionPlanesActive[i] = 0;
            for (int k = 0; k < MaxCollisionPlanesPerParticle; ++k)
                _collisionRigidbodies[static_cast<size_t>(MaxCollisionPlanesPerParticle * i + k)] = nullptr;
            continue;
        }
        const Engine::Vector3 p = _nativeRope.positions[i];
        const Engine::Vector3 previous = _nativeRope.prevPositions[i];
        // Until a new answer arrives, the colliders of the last one stay in use.
        OverlapCandidates& candidates = _overlapList[static_cast<size_t>(i)];

        // Colliders come from a query whose batch has completed (queued an update or more ago), never from
        // one queued now: the factory has not run that yet. The planes are recomputed every update.
        bool answered = false;
        if (_overlapSphereFactory != nullptr && candidates.pending.isValid)
        {
            std::span<const ColliderHit> hits;
            if (_overlapSphereFactory->GetHits(candidates.pending, hits))
            {
                // Cleared first, because id 0 marks the end of the list and a shorter answer would
                // otherwise keep old ids at its tail.
                candidates.colliders.fill(0);
                const size_t n = std::min(hits.size(), candidates.colliders.size());
                for (size_t h = 0; h < n && hits[h].instanceID != 0; ++h)
                    candidates.colliders[h] = hits[h].instanceID;
                candidates.pending = {};
                answered = true;
            }
            else if (++candidates.age > RopeOverlapMaxAge)
                candidates.pending = {};
        }
        if (_overlapSphereFactory != nullptr && !candidates.pending.isValid)
        {
            // The answer is used in a later update, around a particle that has moved on by then. A
            // reach of 0.06 m searches 0.09 m and so allows for 0.03 m of movement. An expired
            // request is replaced in the same pass.
            candidates.pending = _overlapSphereFactory->ScheduleOverlap(p, 1.5f * reach, layerMask);
            candidates.age = 0;
        }
        (void)answered;

        // Where the particle will be if it repeats its last movement: from 1.0 to 1.2 leads to
        // 1.4.
        const Engine::Vector3 predicted = p + (p - previous);
        int planes = 0;
        auto addPlane = [&](const Engine::Vector3& point, const Engine::Vector3& normal, Engine::Rigidbody* body)
        {
            // Writes to the next free slot without a bounds check, so callers must make sure that
            // planes is below the maximum.
            const int slot = MaxCollisionPlanesPerParticle * i + planes;
            CollisionPlane plane;
            plane.point = point;
            plane.normal = normal;
            // How far the body's surface moves at this point during one fixed step; zero for a
            // collider without a body.
            plane.velocityChange = body != nullptr ? body->GetPointVelocity(point) * fixedDelta : Engine::Vector3(0.0f);
            _collisionPlanes[slot] = plane;
            // Written for null as well, so no body from an earlier update stays in the slot to
            // receive this contact's feedback.
            _collisionRigidbodies[static_cast<size_t>(slot)] = body;
            ++planes;
        };
        for (int32_t id : candidates.colliders)
        {
            if (id == 0 || planes >= MaxCollisionPlanesPerParticle)
                break;
            // Ids are looked up afresh each time, so a collider destroyed since the query simply
            // is not found.
            Engine::Collider* collider = Engine::Physics::FindColliderByInstanceId(*this, id);
            if (collider == nullptr || collider->IsTrigger())
                continue;
            Engine::Vector3 point;
            Engine::Vector3 normal;
            if (dynamic_cast<Engine::MeshCollider*>(collider) != nullptr)
            {
                // A mesh has no inside to be nearest to: cast toward its object to find the facing surface.
                const Engine::Vector3 toObject = collider->GetTransform().GetPosition() - predicted;
                const float distance = Engine::Magnitude(toObject);
                // Too close to the object's origin to have a direction; dividing by this distance
                // would give an unusable ray.
                if (distance <= 1e-5f)
                    continue;
                const Engine::Vector3 u = toObject / distance;
                Engine::RaycastHit hit;
                // The ray starts 0.1 m behind the predicted point, so a surface the particle has
                // just passed is still hit from the front.
                if (!collider->Raycast(predicted - u * 0.1f, u, hit, Engine::PhysicsInfinity))
                    continue;
                point = hit.point;
                normal = hit.normal;
            }
            else
            {
                point = collider->ClosestPoint(predicted);
                const Engine::Vector3 away = predicted - point;
                const float distance = Engine::Magnitude(away);
                // When the closest point is the predicted point itself there is no direction to
                // push in. The zero normal marks that case, and the check below drops it.
                normal = distance > 1e-5f ? away / distance : Engine::Vector3(0.0f);
            }
            if (Engine::SqrMagnitude(normal) == 0.0f || !RopeIsFinite(point) || !RopeIsFinite(normal))
                continue;
            addPlane(point, normal, collider->GetAttachedRigidbody());
        }
        // A fast particle may pass a surface between two queries: the line it will travel finds it.
        if (planes < MaxCollisionPlanesPerParticle && Engine::SqrMagnitude(p - previous) > reach * reach)
        {
            Engine::RaycastHit hit;
            Engine::QueryFilter filter;
            filter.layerMask = layerMask;
            // Cast from the current to the predicted position, and only when the last movement was
            // longer than the reach. It uses the one slot the condition above has made sure is
            // free.
            if (Engine::Physics::Linecast(*this, p, predicted, hit, filter))
                addPlane(hit.point, hit.normal, hit.rigidbody.Get());
        }
        _collisionPlanesActive[i] = planes;
    }
}

// Also false before Initialize, so callers that build the rope on demand must do that first.
bool Rope::IsValidIndex(int particleIndex) const
{
    return _initialized && particleIndex >= 0 && particleIndex < _nativeRope.Length();
}

// The common entry check of the particle accessors: builds the rope if needed, then has the guard
// check that no job holds the buffers. The method name is passed on so that the guard can tell
// which call it was.
bool Rope::CanTouchParticles(const char* method)
{
    if (!Initialize())
        return false;
    _dataGuard.Check(method);
    return true;
}

// Stores a plain pointer and does not look for duplicates. The caller must register once and
// remove itself before it is destroyed.
void Rope::AddRopeJob(IRopeJobAssigner& ropePostProcessor)
{
    _jobsToAssign.push_back(&ropePostProcessor);
}

void Rope::RemoveRopeJob(IRopeJobAssigner& ropePostProcessor)
{
    // A job it scheduled must finish before its buffers go.
    CompleteSimulationFrame();
    // An assigner that was never added is ignored.
    auto it = std::find(_jobsToAssign.begin(), _jobsToAssign.end(), &ropePostProcessor);
    if (it != _jobsToAssign.end())
        _jobsToAssign.erase(it);
}

// Keeps the serialized list and the working list in step. An index outside either list, negative
// ones included, appends to both. The new processor's Initialize is not called here.
void Rope::InsertRopePreProcessor(Engine::Behaviour& processor, int index)
{
    const bool fits = index >= 0 && index < static_cast<int>(_preprocessors.size()) &&
                      index < static_cast<int>(ropePreProcessors.size());
    if (fits)
    {
        _preprocessors.insert(_preprocessors.begin() + index, Engine::Ref<Engine::Behaviour>(processor));
        ropePreProcessors.insert(ropePreProcessors.begin() + index, Engine::Ref<Engine::Behaviour>(processor));
    }
    else
    {
        _preprocessors.emplace_back(processor);
        ropePreProcessors.emplace_back(processor);
    }
}

// Follows the same index rule as InsertRopePreProcessor, on the pair of post-processor lists.
void Rope::InsertRopePostProcessor(Engine::Behaviour& processor, int index)
{
    const bool fits = index >= 0 && index < static_cast<int>(_postprocessors.size()) &&
                      index < static_cast<int>(ropePostProcessors.size());
    if (fits)
    {
        _postprocessors.insert(_postprocessors.begin() + index, Engine::Ref<Engine::Behaviour>(processor));
        ropePostProcessors.insert(ropePostProcessors.begin() + index, Engine::Ref<Engine::Behaviour>(processor));
    }
    else
    {
        _postprocessors.emplace_back(processor);
        ropePostProcessors.emplace_back(processor);
    }
}

// Processors run in list order, and those destroyed in the meantime are skipped.
void Rope::UpdatePostProcessors()
{
    for (size_t i = 0; i < _postprocessors.size(); ++i)
        if (auto* processor = dynamic_cast<IRopeUpdatePostProcessor*>(_postprocessors[i].Get()))
            processor->PostProcessRope(*this);
}

// Extends the curve by one unit in the direction of its last segment: (0,0,0), (2,0,0) gains
// (3,0,0). A single point takes its direction from the local origin. Particles already placed do
// not change.
void Rope::PushSpawnPoint()
{
    if (spawnPoints.empty())
    {
        spawnPoints.emplace_back(1.0f, 0.0f, 0.0f);
        return;
    }
    const Engine::Vector3 last = spawnPoints.back();
    const Engine::Vector3 before =
        spawnPoints.size() >= 2 ? spawnPoints[spawnPoints.size() - 2] : Engine::Vector3(0.0f);
    spawnPoints.push_back(last + Engine::Normalize(last - before));
}

void Rope::PopSpawnPoint()
{
    // Two points always remain, the fewest Initialize accepts.
    if (spawnPoints.size() >= 3)
        spawnPoints.pop_back();
}

int Rope::GetParticleIndexAt(float distance)
{
    // A curve of zero length has zero spacing, and distances along it cannot be told apart;
    // particle 0 is the answer then.
    if (!Initialize() || !(_measurements.particleSpacing > 0.0f))
        return 0;
    return _measurements.GetParticleIndexAt(distance);
}

float Rope::GetScalarDistanceAt(int particleIndex)
{
    if (!Initialize() || !IsValidIndex(particleIndex) || _measurements.particleCount < 2)
        return 0.0f;
    // The position along the rope by particle count, from 0 to 1: index 3 of 13 particles gives 3
    // / 12 = 0.25.
    return std::clamp(static_cast<float>(particleIndex) / static_cast<float>(_measurements.particleCount - 1), 0.0f,
                      1.0f);
}

// An invalid index gives the zero vector, which looks the same as a particle at the origin.
// Interpolated positions are returned only on request and when the array exists; otherwise the
// simulated ones are.
Engine::Vector3 Rope::GetPositionAt(int particleIndex, bool respectInterpolation)
{
    if (!CanTouchParticles("GetPositionAt") || !IsValidIndex(particleIndex))
        return Engine::Vector3(0.0f);
    if (respectInterpolation && interpolation != RopeInterpolation::None && _interpolatedPositions.IsCreated())
        return _interpolatedPositions[particleIndex];
    return _nativeRope.positions[particleIndex];
}

void Rope::SetPositionAt(int particleIndex, const Engine::Vector3& position)
{
    if (!CanTouchParticles("SetPositionAt") || !IsValidIndex(particleIndex))
        return;
    // The previous position stays, so the move counts as motion: shifting a particle at rest by
    // 0.1 m with a fixed step of 0.02 s makes GetVelocityAt report 5 m/s.
    _nativeRope.positions[particleIndex] = position;
}

Engine::Vector3 Rope::GetVelocityAt(int particleIndex)
{
    if (!CanTouchParticles("GetVelocityAt") || !IsValidIndex(particleIndex))
        return Engine::Vector3(0.0f);
    const float dt = FixedDeltaTime();
    if (!(dt > 0.0f))
        return Engine::Vector3(0.0f);
    return (_nativeRope.positions[particleIndex] - _nativeRope.prevPositions[particleIndex]) / dt;
}

void Rope::SetVelocityAt(int particleIndex, const Engine::Vector3& velocity)
{
    if (!CanTouchParticles("SetVelocityAt") || !IsValidIndex(particleIndex))
        return;
    // Velocity is not stored but implied by the distance between the two positions, so the
    // previous one is moved back. This is the inverse of GetVelocityAt.
    _nativeRope.prevPositions[particleIndex] = _nativeRope.positions[particleIndex] - velocity * FixedDeltaTime();
}

float Rope::GetMassMultiplierAt(int particleIndex)
{
    if (!CanTouchParticles("GetMassMultiplierAt") || !IsValidIndex(particleIndex))
        return 0.0f;
    return _nativeRope.particleSettings[particleIndex].massMultiplier;
}

// A factor of 0 pins the particle, the same value a kinematic connection sets for the length of a
// step.
void Rope::SetMassMultiplierAt(int particleIndex, float value)
{
    if (!CanTouchParticles("SetMassMultiplierAt") || !IsValidIndex(particleIndex))
        return;
    _nativeRope.particleSettings[particleIndex].massMultiplier = value;
}

void Rope::GetClosestParticle(const Engine::Vector3& point, int& particleIndex, float& distance)
{
    particleIndex = -1;
    distance = 0.0f;
    if (!CanTouchParticles("GetClosestParticle"))
        return;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < _nativeRope.Length(); ++i)
    {
        // Squared distances are enough for comparing; the root is taken once at the end. On a tie
        // the lower index wins, and -1 stays when the particles cannot be read.
        const float d = Engine::SqrMagnitude(_nativeRope.positions[i] - point);
        if (d < best)
        {
            best = d;
            particleIndex = i;
        }
    }
    if (particleIndex >= 0)
        distance = std::sqrt(best);
}

void Rope::GetClosestParticle(const Engine::Ray& ray, int& particleIndex, float& distance, float& distanceAlongRay)
{
    particleIndex = -1;
    distance = 0.0f;
    distanceAlongRay = 0.0f;
    if (!CanTouchParticles("GetClosestParticle"))
        return;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < _nativeRope.Length(); ++i)
    {
        const Engine::Vector3 p = _nativeRope.positions[i];
        // The particle projected onto the ray, and never behind its origin: particles there are
        // measured to the origin itself. The direction must have length 1 for this to be a
        // distance.
        const float along = std::max(0.0f, Engine::Dot(p - ray.origin, ray.direction));
        const float d = Engine::SqrMagnitude(ray.GetPoint(along) - p);
        if (d < best)
        {
            best = d;
            particleIndex = i;
            distanceAlongRay = along;
        }
    }
    if (particleIndex >= 0)
        distance = std::sqrt(best);
}

void Rope::SetParticleCollisions(int particleIndex, bool canCollideWithColliders, bool canColliderWithRope)
{
    // Guarded all the same: an unchecked index would write past the list.
    if (!IsValidIndex(particleIndex))
        return;
    _dataGuard.Check("SetParticleCollisions");
    ParticleSettings& settings = _nativeRope.particleSettings[particleIndex];
    settings.canCollideWithColliders = canCollideWithColliders;
    settings.canCollideWithRope = canColliderWithRope;
}

// Queues a coupling for the next step that is prepared. Called from PreProcessRope it takes effect
// in the same update. On a disabled rope, a stopped simulation or an invalid index nothing is
// queued, so such requests do not pile up.
void Rope::RegisterRigidbodyConnection(int particleIndex, Engine::Rigidbody& rigidbody, float rigidbodyDamping,
                                       const Engine::Vector3& pointOnBody, float stiffness)
{
    if (!Initialize() || !IsValidIndex(particleIndex) || !IsEnabled() || !simulation.enabled)
        return;
    RigidbodyConnection connection;
    connection.rigidbody = &rigidbody;
    connection.rigidbodyDamping = rigidbodyDamping;
    connection.target = ParticleTarget{particleIndex, pointOnBody, stiffness};
    _queuedRigidbodyConnections.push_back(connection);
}

void Rope::ResetToSpawnCurve()
{
    if (!CanTouchParticles("ResetToSpawnCurve"))
        return;
    PlaceOnSpawnCurve(_nativeRope.positions, _measurements.particleCount, _measurements.particleSpacing);
    // The previous positions are set to the new ones, so the jump back leaves no velocity behind.
    _nativeRope.prevPositions.Clear();
    _nativeRope.prevPositions.AddRange(_nativeRope.positions.AsSpan());
}

float Rope::GetCurrentLength()
{
    if (!CanTouchParticles("GetCurrentLength"))
        return 0.0f;
    const std::span<const Engine::Vector3> points(_nativeRope.positions.AsSpan());
    // For a loop, the stretch from the last particle back to the first is counted as well.
    return Utilities::GetLengthOfCurve(points, isLoop);
}

int Rope::CollisionPlaneCount(int particleIndex) const
{
    if (!IsValidIndex(particleIndex) || !_collisionPlanesActive.IsCreated())
        return 0;
    return _collisionPlanesActive[particleIndex];
}

// Only slots below CollisionPlaneCount hold planes of the current update; higher ones may still
// contain older data.
CollisionPlane Rope::GetCollisionPlane(int particleIndex, int slot) const
{
    if (!IsValidIndex(particleIndex) || slot < 0 || slot >= MaxCollisionPlanesPerParticle)
        return {};
    return _collisionPlanes[MaxCollisionPlanesPerParticle * particleIndex + slot];
}

// Replaces this rope by two new ones: 10 particles split at 4 become 0 to 4 and 5 to 9, and the
// segment between 4 and 5 disappears. A part with fewer than two particles gives a null rope. The
// output span must be empty or have exactly two entries.
void Rope::SplitAt(int particleIndex, std::span<Rope*> outNewRopes)
{
    if (!CanTouchParticles("SplitAt") || _wasSplit)
        return;
    if (!outNewRopes.empty() && outNewRopes.size() != 2)
        return;
    // Guards against a second split, which could otherwise be asked for while this object still
    // awaits its destruction.
    _wasSplit = true;
    const std::string name = GetGameObject().GetName();
    Rope* first = InstantiateSplitRope(0, particleIndex, name + "_split0");
    Rope* second = InstantiateSplitRope(particleIndex + 1, _measurements.particleCount - 1, name + "_split1");
    Engine::Object::Destroy(&GetGameObject());
    if (!outNewRopes.empty())
    {
        outNewRopes[0] = first;
        outNewRopes[1] = second;
    }
}

// Builds a rope from particles minIdx to maxIdx, both included, by writing this object out,
// editing the document and instantiating it. Returns null if the range is invalid or the copy
// fails.
Rope* Rope::InstantiateSplitRope(int minIdx, int maxIdx, const std::string& identifier)
{
    const int oldCount = _measurements.particleCount;
    if (minIdx < 0 || maxIdx - minIdx + 1 < 2 || maxIdx > oldCount - 1)
        return nullptr;
    const Engine::Vector3 start = _nativeRope.positions[minIdx];
    const Engine::Vector3 end = _nativeRope.positions[maxIdx];
    const Engine::Vector3 u = Engine::Normalize(end - start);
    const int count = maxIdx - minIdx + 1;
    // The part's share of the length by particle count: 5 of 10 particles on a 1.8 m rope get 0.9
    // m. At resolution 5 that gives 4 segments, so 5 particles again.
    const float restLength = _measurements.realCurveLength * static_cast<float>(count) / static_cast<float>(oldCount);

    // The copy carries every component (its connections too); it is placed at the origin with no rotation,
    // so its new spawn curve is the straight line between the part's ends in world space.
    nlohmann::json document = Engine::SceneSerializer::Write({&GetGameObject()});
    nlohmann::json& root = document["objects"][0];
    root["name"] = identifier;
    root["transform"]["position"] = nlohmann::json::array({0.0f, 0.0f, 0.0f});
    root["transform"]["rotation"] = nlohmann::json::array({0.0f, 0.0f, 0.0f, 1.0f});
    root["transform"]["scale"] = nlohmann::json::array({1.0f, 1.0f, 1.0f});
    for (nlohmann::json& component : root["components"])
        if (component.contains("spawnPoints") && component.contains("simulation"))
        {
            // The spawn line only sets the new rope's length and particle count; the real shape is
            // copied over it further down.
            const Engine::Vector3 tail = start + u * restLength;
            component["isLoop"] = false;
            component["spawnPoints"] = nlohmann::json::array(
                {nlohmann::json::array({start.x, start.y, start.z}), nlohmann::json::array({tail.x, tail.y, tail.z})});
        }

    Engine::Runtime& runtime = GetRuntime();
    Engine::BehaviourRunner& runner = runtime.Behaviours();
    runner.BeginBatch();
    std::vector<Engine::GameObject*> roots;
    try
    {
        roots = Engine::SceneSerializer::Instantiate(document, identifier, GetScene(), nullptr, runtime.Assets());
    }
    catch (const std::exception& error)
    {
        for (Engine::GameObject* made : roots)
            runner.DestroyGameObjectNow(*made);
        // Closes the batch on the failure path too, so BeginBatch is always paired.
        runner.EndBatch({});
        Engine::Log::Error("[Rope] '{}' could not be copied for a split: {}", GetGameObject().GetName(), error.what());
        return nullptr;
    }
    Rope* copy = roots.empty() ? nullptr : roots.front()->GetComponent<Rope>();
    // Set before the batch ends, so the copy has its factory by the time the batch is released.
    if (copy != nullptr)
        copy->_overlapSphereFactory = _overlapSphereFactory;
    runner.EndBatch(roots);
    if (copy == nullptr || !copy->Initialize())
        return copy;

    // The copy works out its own particle count, which rounding can make differ from the part's,
    // so the loop is bounded on both sides.
    for (int k = 0; k < copy->_nativeRope.Length() && minIdx + k < oldCount; ++k)
    {
        copy->_nativeRope.positions[k] = _nativeRope.positions[minIdx + k];
        // Copying the previous positions as well keeps the particles' velocities, so the parts go
        // on moving as the whole rope did.
        copy->_nativeRope.prevPositions[k] = _nativeRope.prevPositions[minIdx + k];
    }
    // Receivers get the old rope's range and measurements, from which they can work out whether
    // their particle lies in this part and where. They are told last, when the copy already has
    // its particles.
    const OnSplitParams params{minIdx, maxIdx, _measurements};
    for (Engine::Component* component : roots.front()->GetComponents<Engine::Component>())
        if (auto* receiver = dynamic_cast<IRopeSplitReceiver*>(component))
            receiver->OnRopeSplit(params);
    return copy;
}

void Rope::SetActive(bool isActive)
{
    simulation.enabled = isActive;
    // Switched off between the update and the late callback: the step is finished here, so the particles
    // are readable again at once.
    if (!isActive)
        CompleteSimulationFrame();
}

void Rope::Dispose()
{
    // Jobs may still be using the buffers, so they are completed before anything is released.
    CompleteSimulationFrame();
    // Remembered because the flag is reset before the renderer is told. OnDestroy and the
    // destructor both come through here, and the second pass must not dispose the renderer again.
    const bool wasInitialized = _initialized;
    _nativeRope.Dispose();
    _interpolatedPositions.Dispose();
    _isChanged.Dispose();
    _sweepState.Dispose();
    _collisionPlanesActive.Dispose();
    _collisionPlanes.Dispose();
    _collisionRigidbodies.clear();
    _particleTargets.Dispose();
    _particleTargetFeedbacks.Dispose();
    _ropesToCollide.Dispose();
    _overlapList.clear();
    *_job = SimulateRopeJob();
    _queuedRigidbodyConnections.clear();
    _liveRigidbodyConnections.clear();
    // From here on Initialize would build the rope anew. The list of assigned jobs is left alone,
    // so renderers stay registered across such a rebuild.
    _initialized = false;
    if (wasInitialized)
        if (BaseRopeRenderer* renderer = ropeRenderer.Get())
            renderer->Dispose();
}

} // namespace Velmora::Cordelle
