#pragma once
// A simulated rope, cable or chain: turns a polyline of spawn points (object space) into a chain of
// particles, advances them every frame in a job on the engine's workers (SimulateRopeJob), lets
// pre-processors (connections) pin, pull and couple it, and hands the result to one renderer. The
// CordelleManager schedules every registered rope once a frame; each rope completes its own step in its
// late callback. Main thread only. Between its update and its late callback the step owns the particle
// buffers: every particle accessor then throws an ArgumentException (use a pre-processor instead).

#include "Plugins/Ropes/BaseRopeRenderer.h"
#include "Plugins/Ropes/CollisionPlane.h"
#include "Plugins/Ropes/Measurements.h"
#include "Plugins/Ropes/NativeRope.h"
#include "Plugins/Ropes/ParticleTarget.h"
#include "Plugins/Ropes/RigidbodyConnection.h"
#include "Plugins/Ropes/RopeInterpolation.h"

#include "GeneralTools/OverlapSphereFactory/ScheduledOverlapSphereHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/jobs/JobDataGuard.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/NativeArray.h"
#include "engine/jobs/NativeList.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class OverlapSphereFactory;

namespace Engine
{
class Rigidbody;
class JobSystem;
} // namespace Engine

namespace Velmora::Cordelle
{

class IRopeJobAssigner;
class IRopeUpdatePreProcessor;
struct SimulateRopeJob;
class IRopeUpdatePostProcessor;

class Rope final : public Engine::Behaviour
{
public:
    static constexpr int ExecutionOrder = 1;
    static constexpr int MaxCollisionPlanesPerParticle = 3;
    static constexpr int InitialParticleTargets = 3;
    static constexpr int MaxRigidbodyConnections = 24;
    // Game time a frame may add to the simulation at most, in fixed physics steps; a longer hitch is dropped
    // rather than paid for with a burst of sub-steps.
    static constexpr int MaxStepsPerFrame = 4;

    struct SimulationSettings
    {
        // Off: no updates and no late callbacks (far or hidden ropes).
        bool enabled = true;
        // Particles per metre of spawn curve; at least 0.01; fixed once the rope runs.
        float resolution = 10.0f;
        // kg per metre; only for the pushes given to rigid bodies. At least 0.01.
        float massPerMeter = 0.2f;
        // Fraction of a stick's length error corrected per solver iteration.
        float stiffness = 1.0f;
        // 0..1: fraction of velocity removed per sub-step.
        float energyLoss = 0.0025f;
        // 0..2: scales the rest distance at run time.
        float lengthMultiplier = 1.0f;
        // 0..1.
        float gravityMultiplier = 1.0f;
        // m/s^2; the physics gravity when the component is created, unless the data sets it.
        Engine::Vector3 gravity{0.0f, -9.81f, 0.0f};
        // 1..10 sub-steps per fixed physics step.
        int32_t substeps = 4;
        // 1..32 constraint passes per sub-step.
        int32_t solverIterations = 2;
        // Not serialised: the data named a gravity, so the physics gravity does not replace it.
        bool hasGravity = false;

        void Serialize(Engine::Archive& archive);
    };

    struct CollisionSettings
    {
        // Collisions with colliders other than those the rope is connected to.
        bool enabled = false;
        // Pushes from collisions are passed to the rigid bodies hit.
        bool influenceRigidbodies = true;
        // 1..20: only particles whose index is a multiple of stride look for colliders.
        int32_t stride = 2;
        // 0..20: dynamic friction coefficient.
        float friction = 0.1f;
        // 0..1 metres added to the radius for collisions.
        float collisionMargin = 0.025f;
        // Layer mask of layers never collided with.
        int32_t ignoreLayers = 0;
        bool selfCollision = true;
        // Metres below which two particles push apart; 0 gives no pushes.
        float selfCollisionRadius = 0.0f;
        // Other ropes whose particles push this rope's; destroyed or uninitialised entries are skipped.
        std::vector<Engine::Ref<Rope>> ropesToCollide;

        void Serialize(Engine::Archive& archive);
    };

    Rope();
    ~Rope() override;

    // Optional: without a factory the rope collides with nothing but what its line casts find.
    void Construct(OverlapSphereFactory* overlapSphereFactory);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // True once the rope is set up from its spawn curve. Refused while the game is not running and with
    // fewer than 2 spawn points.
    bool Initialize();
    bool IsInitialized() const { return _initialized; }
    // All zero when initialisation fails.
    Measurements GetMeasurements();
    // The last step moved a free particle by 0.0001 or more in some coordinate.
    bool IsChanged();
    // The positions list (world space) for renderers and their jobs; a shared descriptor, never a copy of
    // the contents. Not guarded: a job assigner reads it after the step was scheduled and chains after it.
    Engine::NativeList<Engine::Vector3> Points() const { return _nativeRope.positions; }
    const NativeRope& GetNativeRope() const { return _nativeRope; }
    // Interpolated positions (only when interpolation is not None): filled at initialisation, then after every
    // step by the interpolating or extrapolating job, between or ahead of the last sub-step by the game time
    // owed since it.
    Engine::NativeArray<Engine::Vector3> InterpolatedPositions() const { return _interpolatedPositions; }
    // Completes the running step and schedules the interpolation job alone (nothing when interpolation is None),
    // handing it to the workers; the particle data is the job's until it completes.
    Engine::JobHandle ScheduleInterpolation();
    // A step is scheduled and not yet completed: particle data is the job's.
    bool IsComputingSimulationFrame() const { return _dataGuard.IsScheduled(); }
    // The end of the job chain of the last scheduled step (the step and the assigners' jobs).
    Engine::JobHandle SimulationFrameHandle() const { return _dataGuard.Handle(); }

    // One update of the rope, by the manager: pre-processors, couplings, collision planes, then the step
    // scheduled after handle, then the job assigners. Returns the end of this rope's chain.
    Engine::JobHandle UpdateRope(const Engine::JobHandle& handle);

    // Job assigners (renderers register themselves); asked every update in order.
    void AddRopeJob(IRopeJobAssigner& ropePostProcessor);
    void RemoveRopeJob(IRopeJobAssigner& ropePostProcessor);
    // Into both the active and the serialised list at index when 0 <= index < count, else appended.
    void InsertRopePreProcessor(Engine::Behaviour& processor, int index);
    void InsertRopePostProcessor(Engine::Behaviour& processor, int index);
    void UpdatePostProcessors();

    void PushSpawnPoint();
    // Keeps at least 2 points.
    void PopSpawnPoint();

    int GetParticleIndexAt(float distance);
    float GetScalarDistanceAt(int particleIndex);
    Engine::Vector3 GetPositionAt(int particleIndex, bool respectInterpolation = false);
    void SetPositionAt(int particleIndex, const Engine::Vector3& position);
    // m/s over one fixed physics time step.
    Engine::Vector3 GetVelocityAt(int particleIndex);
    void SetVelocityAt(int particleIndex, const Engine::Vector3& velocity);
    float GetMassMultiplierAt(int particleIndex);
    void SetMassMultiplierAt(int particleIndex, float value);
    // -1 and 0 when not initialised.
    void GetClosestParticle(const Engine::Vector3& point, int& particleIndex, float& distance);
    void GetClosestParticle(const Engine::Ray& ray, int& particleIndex, float& distance, float& distanceAlongRay);
    void SetParticleCollisions(int particleIndex, bool canCollideWithColliders, bool canColliderWithRope);

    // Two-way coupling for the next scheduled step only; dropped unless the index is valid and the rope is
    // enabled and simulated. pointOnBody is world space.
    void RegisterRigidbodyConnection(int particleIndex, Engine::Rigidbody& rigidbody, float rigidbodyDamping,
                                     const Engine::Vector3& pointOnBody, float stiffness);

    void ResetToSpawnCurve();
    // Length of the particle polyline (closed for loops); 0 when not initialised.
    float GetCurrentLength();
    // Cuts the link between particleIndex and particleIndex + 1 into two new ropes and destroys this one.
    // outNewRopes, when given, must hold 2 and receives the two parts (either may be null).
    void SplitAt(int particleIndex, std::span<Rope*> outNewRopes = {});
    bool WasSplit() const { return _wasSplit; }
    void SetActive(bool isActive);
    // Waits for a running step, releases every buffer and disposes the renderer.
    void Dispose();

    // Serialised settings. ropeRenderer may stay empty until a renderer is placed: the rope then simulates
    // and draws nothing.
    Engine::Ref<BaseRopeRenderer> ropeRenderer;
    // 0.01..1 metres: thickness drawn and used for collisions.
    float radius = 0.05f;
    bool isLoop = false;
    std::vector<Engine::Vector3> spawnPoints;
    RopeInterpolation interpolation = RopeInterpolation::None;
    std::vector<Engine::Ref<Engine::Behaviour>> ropePreProcessors;
    std::vector<Engine::Ref<Engine::Behaviour>> ropePostProcessors;
    SimulationSettings simulation;
    CollisionSettings collisions;

    // Run-time state readable by tests and renderers.
    float TimeSinceFixedUpdate() const { return _timeSinceFixedUpdate; }
    int LiveRigidbodyConnectionCount() const { return static_cast<int>(_liveRigidbodyConnections.size()); }
    int ParticleTargetCapacity() const { return _particleTargets.Length(); }
    const Engine::NativeArray<ParticleTarget>& ParticleTargets() const { return _particleTargets; }
    int CollisionPlaneCount(int particleIndex) const;
    CollisionPlane GetCollisionPlane(int particleIndex, int slot) const;
    // Sub-steps the last scheduled step ran (game time, not the frame count, decides them).
    int LastSubstepCount() const { return _lastSubsteps; }

private:
    struct OverlapCandidates
    {
        ScheduledOverlapSphereHandle pending;
        // Updates the pending query has waited.
        int age = 0;
        // Colliders found by the last completed query, by instance id; 0 ends the list.
        std::array<int32_t, 5> colliders{};
    };

    void ApplyRigidbodyFeedback();
    void UpdateCollisionPlanes();
    void PrepareRigidbodyConnections();
    void CompleteSimulationFrame();
    Engine::JobHandle ScheduleInterpolationJob(const Engine::JobHandle& after);
    float InterpolationStep() const;
    void RefreshRopesToCollide();
    bool IsValidIndex(int particleIndex) const;
    bool CanTouchParticles(const char* method);
    void PlaceOnSpawnCurve(Engine::NativeList<Engine::Vector3>& out, int count, float spacing) const;
    Rope* InstantiateSplitRope(int minIdx, int maxIdx, const std::string& identifier);
    float FixedDeltaTime() const;

    OverlapSphereFactory* _overlapSphereFactory = nullptr;
    bool _initialized = false;
    bool _simulationDisabledPrevFrame = false;
    bool _wasSplit = false;
    bool _gravityFromData = false;
    float _timeSinceFixedUpdate = 0.0f;
    // Game time not yet simulated, seconds.
    float _simulationTimeDebt = 0.0f;
    int _lastSubsteps = 0;
    // The sweep direction of the solver carries over between steps.
    bool _sweepForward = true;
    Engine::JobDataGuard _dataGuard;

    NativeRope _nativeRope;
    Engine::NativeArray<Engine::Vector3> _interpolatedPositions;
    Engine::NativeArray<char> _isChanged;
    Engine::NativeArray<char> _sweepState;
    Engine::NativeArray<int32_t> _collisionPlanesActive;
    Engine::NativeArray<CollisionPlane> _collisionPlanes;
    std::vector<Engine::Ref<Engine::Rigidbody>> _collisionRigidbodies;
    std::vector<RigidbodyConnection> _queuedRigidbodyConnections;
    std::vector<RigidbodyConnection> _liveRigidbodyConnections;
    Engine::NativeArray<ParticleTarget> _particleTargets;
    Engine::NativeArray<Engine::Vector3> _particleTargetFeedbacks;
    // Borrowed: an assigner removes itself (RemoveRopeJob) before it is destroyed.
    std::vector<IRopeJobAssigner*> _jobsToAssign;
    std::vector<Engine::Ref<Engine::Behaviour>> _preprocessors;
    std::vector<Engine::Ref<Engine::Behaviour>> _postprocessors;
    Measurements _measurements;
    Engine::NativeList<NativeRope> _ropesToCollide;
    std::vector<OverlapCandidates> _overlapList;
    // The step's settings and buffers, refilled every update and read by the job through a pointer, so
    // scheduling a step copies and allocates nothing of its own; the guard keeps it alive until completed.
    std::unique_ptr<SimulateRopeJob> _job;
    // Sub-steps of the step in flight and their length, for the feedback after it.
    int _ranSubsteps = 0;
    float _ranSubstepTime = 0.0f;
};

} // namespace Velmora::Cordelle
