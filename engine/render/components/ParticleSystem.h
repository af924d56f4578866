#pragma once
// A simple CPU particle system: emission over time and in bursts from a point, sphere, cone or
// box; start lifetime, speed, size and colour (ranges); gravity; colour and size over the
// particle's life; local or world simulation space; looping or one-shot with a stop action; collisions with
// the physics world, reported per struck object after each step.
// Simulates in Update (scaled time unless told otherwise) and is drawn by the
// ParticleSystemRenderer on the same object (added on Awake when missing). Play/Stop/Pause reach
// child systems when asked. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"

#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace Engine
{

enum class ParticleSystemSimulationSpace
{
    Local = 0,
    World = 1,
};

enum class ParticleSystemStopBehavior
{
    StopEmittingAndClear = 0,
    StopEmitting = 1,
};

enum class ParticleSystemStopAction
{
    None = 0,
    Disable = 1,
    Destroy = 2,
    Callback = 3,
};

enum class ParticleShapeType
{
    Point = 0,
    Sphere = 1,
    Hemisphere = 2,
    Cone = 3,
    Box = 4,
    // From the current skinned vertices of a SkinnedMeshRenderer, along their normals; from its bones when
    // the mesh has no vertices to give.
    SkinnedMeshRenderer = 5,
};

std::span<const std::pair<ParticleSystemSimulationSpace, const char*>> EnumNames(ParticleSystemSimulationSpace);
std::span<const std::pair<ParticleSystemStopAction, const char*>> EnumNames(ParticleSystemStopAction);
std::span<const std::pair<ParticleShapeType, const char*>> EnumNames(ParticleShapeType);

// A value picked between two constants per particle.
struct MinMax
{
    float Min = 1.0f;
    float Max = 1.0f;
    void Serialize(Archive& archive);
};

struct Particle
{
    Vector3 Position{0.0f}; // in the simulation space
    Vector3 Velocity{0.0f}; // metres per second
    float Age = 0.0f;       // seconds
    float Lifetime = 1.0f;  // seconds
    float StartSize = 1.0f; // metres
    Color StartColor;
};

class Collider;
class GameObject;
class SkinnedMeshRenderer;

// Where a particle met a collider: the point on its surface (world space), the surface normal there and
// the particle's world velocity just before.
struct ParticleCollisionEvent
{
    Vector3 intersection{0.0f};
    Vector3 normal{0.0f};
    Vector3 velocity{0.0f};
    Ref<Collider> colliderComponent;
};

struct ParticleBurst
{
    float Time = 0.0f; // seconds into the cycle
    int Count = 10;
    void Serialize(Archive& archive);
};

class ParticleSystem : public Behaviour
{
public:
    struct MainModule
    {
        float Duration = 5.0f; // seconds per cycle
        bool Looping = true;
        MinMax StartLifetime{5.0f, 5.0f};
        MinMax StartSpeed{5.0f, 5.0f};
        MinMax StartSize{1.0f, 1.0f};
        Color StartColor = Color::White();
        float GravityModifier = 0.0f; // times 9.81 m/s^2 downwards
        ParticleSystemSimulationSpace SimulationSpace = ParticleSystemSimulationSpace::Local;
        bool PlayOnAwake = true;
        int MaxParticles = 1000;
        bool UseUnscaledTime = false;
        ParticleSystemStopAction StopAction = ParticleSystemStopAction::None;
        void Serialize(Archive& archive);
    };
    struct EmissionModule
    {
        bool Enabled = true;
        float RateOverTime = 10.0f; // particles per second
        float RateOverTimeMultiplier = 1.0f;
        std::vector<ParticleBurst> Bursts;
        void Serialize(Archive& archive);
    };
    struct ShapeModule
    {
        bool Enabled = true;
        ParticleShapeType Shape = ParticleShapeType::Cone;
        float Radius = 1.0f;   // metres
        float Angle = 25.0f;   // cone half angle, degrees
        Vector3 BoxSize{1.0f}; // metres
        // The skin the SkinnedMeshRenderer shape emits from; nothing is emitted while it is unset or gone.
        Ref<Engine::SkinnedMeshRenderer> SkinnedMeshRenderer;
        void Serialize(Archive& archive);
    };
    struct ColorOverLifetimeModule
    {
        bool Enabled = false;
        Gradient Colors;
        void Serialize(Archive& archive);
    };
    struct SizeOverLifetimeModule
    {
        bool Enabled = false;
        float Start = 1.0f; // size multiplier at birth
        float End = 1.0f;   // and at death
        void Serialize(Archive& archive);
    };
    // Particles that collide are tested against the scene's physics world along the path of each step
    // (non-trigger colliders on `CollidesWith` layers) and die where they meet one.
    struct CollisionModule
    {
        bool Enabled = false;
        int CollidesWith = -1; // layer mask
        void Serialize(Archive& archive);
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Serialize(Archive& archive) override;

    MainModule Main;
    EmissionModule Emission;
    ShapeModule Shape;
    ColorOverLifetimeModule ColorOverLifetime;
    SizeOverLifetimeModule SizeOverLifetime;
    CollisionModule Collision;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` (also while paused or stopped with particles).
    void Simulate(float seconds);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && !_stopEmitting; }
    bool IsPaused() const { return _paused; }
    // Playing or still showing particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Seconds into the current cycle.
    float Time() const { return _time; }

    // Colour and size of a particle now (modules applied).
    Color CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;
    // Particle position in world space.
    Vector3 WorldPosition(const Particle& particle) const;
    // Particle velocity in world space, metres per second.
    Vector3 WorldVelocity(const Particle& particle) const;

    // Raised when a one-shot system finished with StopAction::Callback.
    std::function<void(ParticleSystem&)> OnSystemStopped;
    // Raised after a simulation step once per object its particles struck in it, in the order first struck;
    // GetCollisionEvents reads that step's events against the object.
    Event<GameObject&> OnParticleCollision;
    // Fills `events` with the last step's collision events against `other`, in the order they happened;
    // returns their number.
    int GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& events) const;

private:
    // Applies `apply` to this system, and with children to every system under this object (inactive ones too).
    template <typename F> void ForEachSystem(bool withChildren, F&& apply);
    void Spawn(int count);
    // Fills the skin samples from the shape's skinned mesh renderer; false when there is nothing to emit from.
    bool SampleSkin();
    void Finish();
    // Kills the particles whose step from `before` (simulation space) meets a collider and keeps the events.
    void Collide(const std::vector<Vector3>& before);
    void RaiseCollisions();

    std::vector<Particle> _particles;
    std::vector<Vector3> _previousPositions;
    std::vector<ParticleCollisionEvent> _collisionEvents;
    std::vector<GameObject*> _struck;
    // World-space skin samples for the skinned shape, refreshed once per spawn call.
    std::vector<Vector3> _skinPositions;
    std::vector<Vector3> _skinNormals;
    std::mt19937 _random{12345u};
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    size_t _nextBurst = 0;
    bool _playing = false;
    bool _paused = false;
    bool _stopEmitting = false;
    bool _startedOnce = false;
};

} // namespace Engine
