/*
 * Simulates a particle effect on the CPU. Update drives Simulate, which moves the living
 * particles, collides them, removes the expired ones, reports the hits and then spawns new ones.
 * Play, Stop and Pause only set flags and clocks that the next Update acts on, though Stop may
 * also clear the particles. Positions and velocities are kept in the system's local frame or in
 * world space, depending on the simulation space, and WorldPosition and WorldVelocity hide the
 * difference from readers.
 */
#include "engine/render/components/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/ParticleSystemRenderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(ParticleSystem)

std::span<const std::pair<ParticleSystemSimulationSpace, const char*>> EnumNames(ParticleSystemSimulationSpace)
{
    static const std::pair<ParticleSystemSimulationSpace, const char*> names[] = {
        {ParticleSystemSimulationSpace::Local, "Local"}, {ParticleSystemSimulationSpace::World, "World"}};
    return names;
}

std::span<const std::pair<ParticleSystemStopAction, const char*>> EnumNames(ParticleSystemStopAction)
{
    static const std::pair<ParticleSystemStopAction, const char*> names[] = {
        {ParticleSystemStopAction::None, "None"},
        {ParticleSystemStopAction::Disable, "Disable"},
        {ParticleSystemStopAction::Destroy, "Destroy"},
        {ParticleSystemStopAction::Callback, "Callback"}};
    return names;
}

std::span<const std::pair<ParticleShapeType, const char*>> EnumNames(ParticleShapeType)
{
    static const std::pair<ParticleShapeType, const char*> names[] = {
        {ParticleShapeType::Point, "Point"},
        {ParticleShapeType::Sphere, "Sphere"},
        {ParticleShapeType::Hemisphere, "Hemisphere"},
        {ParticleShapeType::Cone, "Cone"},
        {ParticleShapeType::Box, "Box"},
        {ParticleShapeType::SkinnedMeshRenderer, "SkinnedMeshRenderer"}};
    return names;
}

namespace
{
struct ColorKeyData
{
    Color Value;
    float Time = 0.0f;
    void Serialize(Archive& a)
    {
        a.Field("color", Value);
        a.Field("time", Time);
    }
};
struct AlphaKeyData
{
    float Alpha = 1.0f;
    float Time = 0.0f;
    void Serialize(Archive& a)
    {
        a.Field("alpha", Alpha);
        a.Field("time", Time);
    }
};
} // namespace

void MinMax::Serialize(Archive& archive)
{
    archive.Field("min", Min);
    archive.Field("max", Max);
}

void ParticleBurst::Serialize(Archive& archive)
{
    archive.Field("time", Time);
    archive.Field("count", Count);
}

void ParticleSystem::MainModule::Serialize(Archive& a)
{
    a.Field("duration", Duration);
    a.Field("looping", Looping);
    a.Field("startLifetime", StartLifetime);
    a.Field("startSpeed", StartSpeed);
    a.Field("startSize", StartSize);
    a.Field("startColor", StartColor);
    a.Field("gravityModifier", GravityModifier);
    a.Field("simulationSpace", SimulationSpace);
    a.Field("playOnAwake", PlayOnAwake);
    a.Field("maxParticles", MaxParticles);
    a.Field("useUnscaledTime", UseUnscaledTime);
    a.Field("stopAction", StopAction);
}

void ParticleSystem::EmissionModule::Serialize(Archive& a)
{
    a.Field("enabled", Enabled);
    a.Field("rateOverTime", RateOverTime);
    a.Field("bursts", Bursts);
}

void ParticleSystem::ShapeModule::Serialize(Archive& a)
{
    a.Field("enabled", Enabled);
    a.Field("shape", Shape);
    a.Field("radius", Radius);
    a.Field("angle", Angle);
    a.Field("boxSize", BoxSize);
    a.Field("skinnedMeshRenderer", SkinnedMeshRenderer);
}

void ParticleSystem::ColorOverLifetimeModule::Serialize(Archive& a)
{
    // The gradient's keys pass through plain structs that know how to serialize themselves. On
    // writing, these lists are copies and the gradient stays untouched; on reading, both lists go
    // back in one SetKeys call.
    std::vector<ColorKeyData> colors;
    std::vector<AlphaKeyData> alphas;
    for (const GradientColorKey& k : Colors.ColorKeys())
        colors.push_back({k.color, k.time});
    for (const GradientAlphaKey& k : Colors.AlphaKeys())
        alphas.push_back({k.alpha, k.time});
    a.Field("enabled", Enabled);
    a.Field("colors", colors);
    a.Field("alphas", alphas);
    if (a.IsReading())
    {
        std::vector<GradientColorKey> colorKeys;
        std::vector<GradientAlphaKey> alphaKeys;
        for (const ColorKeyData& k : colors)
            colorKeys.push_back({k.Value, k.Time});
        for (const AlphaKeyData& k : alphas)
            alphaKeys.push_back({k.Alpha, k.Time});
        Colors.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    }
}

void ParticleSystem::SizeOverLifetimeModule::Serialize(Archive& a)
{
    a.Field("enabled", Enabled);
    a.Field("start", Start);
    a.Field("end", End);
}

void ParticleSystem::CollisionModule::Serialize(Archive& a)
{
    a.Field("enabled", Enabled);
    a.Field("collidesWith", CollidesWith);
}

void ParticleSystem::Serialize(Archive& archive)
{
    archive.Field("main", Main);
    archive.Field("emission", Emission);
    archive.Field("shape", Shape);
    archive.Field("colorOverLifetime", ColorOverLifetime);
    archive.Field("sizeOverLifetime", SizeOverLifetime);
    archive.Field("collision", Collision);
}

void ParticleSystem::Awake()
{
    // The seed comes from the instance ID, so systems that start together don't all play the same
    // random sequence. The unsigned product may wrap, which is well defined, and since the factor
    // is odd, different 32-bit IDs still give different seeds.
    _random.seed(static_cast<uint32_t>(GetInstanceID()) * 2654435761u);
    // Adds the renderer when the object has none, so a particle system can be used without setting
    // one up.
    if (GetComponent<ParticleSystemRenderer>() == nullptr)
        GetGameObject().AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable()
{
    // Starts only this system, since child systems run their own OnEnable. The flag is set by Play
    // and reset in OnDisable, so an effect that plays on awake starts again each time it is
    // re-enabled.
    if (Main.PlayOnAwake && !_startedOnce)
        Play(false);
}

void ParticleSystem::OnDisable()
{
    // A deactivated effect starts over when it comes back.
    _particles.clear();
    _playing = false;
    _paused = false;
    _startedOnce = false;
}

template <typename F> void ParticleSystem::ForEachSystem(bool withChildren, F&& apply)
{
    if (!withChildren)
    {
        apply(*this);
        return;
    }
    // Walked in place rather than gathered into a list: the bird stops its effects every fixed step, and
    // what is applied to each system leaves the hierarchy as it is.
    GetGameObject().VisitSubtree(true,
                                 [&](const GameObject& go)
                                 {
                                     // An object may hold several systems, so all its components
                                     // are checked. Those already marked for destruction are
                                     // passed over.
                                     for (const auto& component : go.Components())
                                         if (auto* system = dynamic_cast<ParticleSystem*>(component.get());
                                             system != nullptr && !component->IsPendingDestroy())
                                             apply(*system);
                                     return true;
                                 });
}

void ParticleSystem::Play(bool withChildren)
{
    ForEachSystem(withChildren,
                  [](ParticleSystem& s)
                  {
                      s._startedOnce = true;
                      // Resuming keeps the clock, the carry and the stop flag. A system that was
                      // fading out when paused therefore goes on fading out instead of starting to
                      // emit again.
                      if (s._paused)
                      {
                          s._paused = false;
                          return;
                      }
                      // Calling Play on a system that is already emitting changes nothing. One
                      // that has ended or is fading out starts its cycle from zero, and particles
                      // still in the air are kept.
                      if (!s._playing || s._stopEmitting)
                      {
                          s._time = 0.0f;
                          s._emitCarry = 0.0f;
                          s._nextBurst = 0;
                      }
                      s._playing = true;
                      s._stopEmitting = false;
                  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior)
{
    ForEachSystem(withChildren,
                  [behavior](ParticleSystem& s)
                  {
                      // Without clearing, the system stays playing until its last particle has
                      // died, and Update then runs the stop action. The pause is lifted because
                      // paused particles would never age.
                      s._stopEmitting = true;
                      s._paused = false;
                      if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
                      {
                          s._particles.clear();
                          // Playback ends right here, so Update has nothing left to finish and the
                          // stop action doesn't run.
                          s._playing = false;
                      }
                  });
}

void ParticleSystem::Pause(bool withChildren)
{
    ForEachSystem(withChildren,
                  [](ParticleSystem& s)
                  {
                      if (s._playing)
                          s._paused = true;
                  });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForEachSystem(withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

void ParticleSystem::Emit(int count)
{
    // Works on a stopped system too: Update keeps simulating as long as there are particles,
    // playing or not. The particle limit still applies.
    Spawn(count);
}

void ParticleSystem::Spawn(int count)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto pick = [&](const MinMax& m) { return m.Min + (m.Max - m.Min) * unit(_random); };
    const Matrix4x4& toWorld = GetTransform().LocalToWorldMatrix();
    const bool fromSkin = Shape.Enabled && Shape.Shape == ParticleShapeType::SkinnedMeshRenderer;
    // Skin samples arrive in world space, while the code below expects local positions, so they
    // need the inverse matrix. It is computed once per call and only for this shape.
    Matrix4x4 fromWorld(1.0f);
    if (fromSkin)
    {
        // With nothing to sample, no particle is spawned, rather than all of them appearing at the
        // object's origin. It also guarantees that _skinPositions isn't empty when an index is
        // picked below.
        if (!SampleSkin())
            return;
        fromWorld = InverseMatrix(toWorld);
    }
    // The limit is checked before every particle, so a large burst is cut short: with 95 alive and
    // a maximum of 100, a request for 20 spawns 5. A negative maximum counts as zero.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < std::max(0, Main.MaxParticles); ++i)
    {
        Vector3 position(0.0f);
        Vector3 direction = Vectors::Up;
        if (Shape.Enabled)
        {
            switch (Shape.Shape)
            {
            case ParticleShapeType::Point:
                direction = Vectors::Forward;
                break;
            case ParticleShapeType::Sphere:
            case ParticleShapeType::Hemisphere:
            {
                Vector3 d;
                // Draws points in a cube from -1 to 1 and rejects those outside the unit sphere,
                // which fills the sphere evenly. Points almost at the centre are rejected too, as
                // they have no usable direction.
                do
                    d = Vector3(unit(_random), unit(_random), unit(_random)) * 2.0f - Vector3(1.0f);
                while (SqrMagnitude(d) > 1.0f || SqrMagnitude(d) < 1e-6f);
                if (Shape.Shape == ParticleShapeType::Hemisphere)
                    d.z = std::abs(d.z);
                direction = Normalize(d);
                position = d * Shape.Radius;
                break;
            }
            case ParticleShapeType::Cone:
            {
                float angle = Shape.Angle * Mathf::Deg2Rad * std::sqrt(unit(_random));
                float around = unit(_random) * 2.0f * 3.14159265f;
                direction =
                    Vector3(std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around), std::cos(angle));
                // The square root spreads the points evenly over the disc's area. A draw of 0.25
                // gives half the radius, and the inner half of a disc does hold a quarter of its
                // area. Position and direction share the same angle around the axis, so particles
                // lean outwards from where they start.
                float r = Shape.Radius * std::sqrt(unit(_random));
                position = Vector3(std::cos(around) * r, std::sin(around) * r, 0.0f);
                break;
            }
            case ParticleShapeType::Box:
                position = (Vector3(unit(_random), unit(_random), unit(_random)) - Vector3(0.5f)) * Shape.BoxSize;
                direction = Vectors::Forward;
                break;
            case ParticleShapeType::SkinnedMeshRenderer:
            {
                // Positions here are in this system's local frame, like every other shape's.
                size_t at = std::min(static_cast<size_t>(unit(_random) * static_cast<float>(_skinPositions.size())),
                                     _skinPositions.size() - 1);
                position = MultiplyPoint(fromWorld, _skinPositions[at]);
                // Positions taken from bones come without normals, so world up stands in. It goes
                // through the same conversion to local space as a real normal.
                Vector3 normal = at < _skinNormals.size() ? _skinNormals[at] : Vectors::Up;
                direction = Normalize(MultiplyVector(fromWorld, normal));
                if (SqrMagnitude(direction) < 1e-6f)
                    direction = Vectors::Up;
                break;
            }
            }
        }
        else
            direction = Vectors::Forward;
        Particle p;
        p.Velocity = direction * pick(Main.StartSpeed);
        p.Position = position;
        if (Main.SimulationSpace == ParticleSystemSimulationSpace::World)
        {
            // Everything so far was local. World-space particles are converted once, at birth, and
            // no longer follow the object afterwards.
            p.Position = MultiplyPoint(toWorld, position);
            p.Velocity = MultiplyVector(toWorld, p.Velocity);
        }
        // The lower limit keeps the divisions by lifetime in CurrentColor and CurrentSize from
        // dividing by zero.
        p.Lifetime = std::max(0.001f, pick(Main.StartLifetime));
        p.StartSize = pick(Main.StartSize);
        p.StartColor = Main.StartColor;
        _particles.push_back(p);
    }
}

bool ParticleSystem::SampleSkin()
{
    // The Engine:: prefix is needed because the shape module has a field with the same name as the
    // class.
    const Engine::SkinnedMeshRenderer* skin = Shape.SkinnedMeshRenderer.Get();
    if (skin == nullptr)
        return false;
    skin->GetWorldVertices(_skinPositions, _skinNormals);
    if (_skinPositions.empty())
    {
        // A skin without a mesh still has its skeleton: emit from the bones.
        for (const Ref<Transform>& bone : skin->Bones())
            if (const Transform* t = bone.Get())
                _skinPositions.push_back(t->GetPosition());
        _skinNormals.clear();
    }
    return !_skinPositions.empty();
}

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0.0f)
        return;
    Vector3 gravity = Vectors::Down * (9.81f * Main.GravityModifier);
    // Local particles keep their velocity in the object's frame, so gravity is turned into that
    // frame to keep pulling towards the world's down when the object is tilted.
    if (Main.SimulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = GetTransform().InverseTransformDirection(gravity);
    // Events last until the next step with a positive dt, so GetCollisionEvents reports the latest
    // simulated step only.
    _collisionEvents.clear();
    if (Collision.Enabled)
    {
        // Collide matches these positions to particles by index, so nothing may be added to or
        // removed from _particles between here and that call.
        _previousPositions.clear();
        for (const Particle& p : _particles)
            _previousPositions.push_back(p.Position);
    }
    for (Particle& p : _particles)
    {
        p.Age += dt;
        // Velocity changes before position, so a step already moves with its own gravity. From
        // rest with dt 0.1 and modifier 1, the speed becomes 0.981 and the particle falls 0.0981
        // in that step.
        p.Velocity += gravity * dt;
        p.Position += p.Velocity * dt;
    }
    if (Collision.Enabled)
        Collide(_previousPositions);
    // Also removes the particles Collide has just expired. It has to come after Collide, which
    // relies on matching indices.
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
    // Handlers run once the particle list is settled. One that stops this system takes effect at
    // once, because the emission check comes next.
    RaiseCollisions();
    if (!_playing || _stopEmitting)
        return;

    float previous = _time;
    _time += dt;
    if (Emission.Enabled)
    {
        // Emission is spread over the step; a step past the cycle end is cut at it for one-shots.
        float active = Main.Looping ? dt : std::max(0.0f, std::min(_time, Main.Duration) - previous);
        // The fraction of a particle that doesn't fit in this step is carried over. At 10 per
        // second and dt 0.016 each step adds 0.16, so the seventh reaches 1.12: one particle
        // spawns and 0.12 stays. For a one-shot of duration 1 going from 0.95 to 1.05, only 0.05
        // seconds count.
        _emitCarry += Emission.RateOverTime * Emission.RateOverTimeMultiplier * active;
        int whole = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(whole);
        Spawn(whole);
        // The window includes its start and excludes its end, so a burst on the boundary between
        // two steps fires in just one of them.
        for (const ParticleBurst& burst : Emission.Bursts)
            if (burst.Time >= previous && burst.Time < _time && burst.Count > 0 && burst.Time <= Main.Duration)
                Spawn(burst.Count);
    }
    if (_time >= Main.Duration)
    {
        if (Main.Looping)
        {
            // Keeps the overshoot instead of restarting at zero: with duration 5, a clock at 5.02
            // goes on from 0.02. A burst at time 0 lies before that and is fired by the loop
            // below.
            _time = std::fmod(_time, std::max(0.001f, Main.Duration));
            // Bursts at the start of the new cycle.
            if (Emission.Enabled)
                for (const ParticleBurst& burst : Emission.Bursts)
                    if (burst.Time < _time && burst.Count > 0)
                        Spawn(burst.Count);
        }
        else
            _stopEmitting = true;
    }
}

void ParticleSystem::Collide(const std::vector<Vector3>& before)
{
    const bool local = Main.SimulationSpace == ParticleSystemSimulationSpace::Local;
    const Transform& transform = GetTransform();
    const QueryFilter filter{Collision.CollidesWith, QueryTriggerInteraction::Ignore};
    for (size_t i = 0; i < _particles.size(); ++i)
    {
        Particle& p = _particles[i];
        // Testing the whole path of the step keeps fast particles from passing through thin
        // colliders: at 20 metres per second and dt 0.02 the segment is 0.4 metres long. For local
        // systems both ends use the current transform, so the object's own movement isn't part of
        // the segment.
        const Vector3 from = local ? transform.TransformPoint(before[i]) : before[i];
        const Vector3 to = local ? transform.TransformPoint(p.Position) : p.Position;
        RaycastHit hit;
        if (from == to || !Physics::Linecast(*this, from, to, hit, filter) || !hit.collider)
            continue;
        _collisionEvents.push_back({hit.point, hit.normal, WorldVelocity(p), hit.collider});
        p.Position = local ? transform.InverseTransformPoint(hit.point) : hit.point;
        // A hit uses up the particle: at full age it is removed in the same step.
        p.Age = p.Lifetime;
    }
}

void ParticleSystem::RaiseCollisions()
{
    if (_collisionEvents.empty())
        return;
    // Gathers each struck object once, however many particles or colliders were involved, so a
    // handler is called once per object and can get the single hits from GetCollisionEvents.
    // Colliders that no longer exist are skipped.
    _struck.clear();
    for (const ParticleCollisionEvent& e : _collisionEvents)
        if (Collider* collider = e.colliderComponent.Get())
            if (std::find(_struck.begin(), _struck.end(), &collider->GetGameObject()) == _struck.end())
                _struck.push_back(&collider->GetGameObject());
    for (GameObject* other : _struck)
        OnParticleCollision(*other);
}

int ParticleSystem::GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& events) const
{
    events.clear();
    for (const ParticleCollisionEvent& e : _collisionEvents)
        if (const Collider* collider = e.colliderComponent.Get();
            collider != nullptr && &collider->GetGameObject() == &other)
            events.push_back(e);
    return static_cast<int>(events.size());
}

void ParticleSystem::Update()
{
    if (_paused)
        return;
    const Engine::Time& clock = GetRuntime().GetTime();
    // Taken before the step, because Simulate may remove the last particles and the stop action
    // should run only for a system that was alive until then.
    bool wasAlive = IsAlive();
    if (_playing || !_particles.empty())
        Simulate(Main.UseUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
    // Also catches a one-shot that reached its duration in this very step without leaving any
    // particles.
    if (_playing && _stopEmitting && _particles.empty())
    {
        _playing = false;
        if (wasAlive)
            Finish();
    }
}

void ParticleSystem::Finish()
{
    switch (Main.StopAction)
    {
    case ParticleSystemStopAction::None:
        break;
    case ParticleSystemStopAction::Disable:
        GetGameObject().SetActive(false);
        break;
    case ParticleSystemStopAction::Destroy:
        // The stop action applies to the whole object, including its other components, not just to
        // this system.
        Object::Destroy(&GetGameObject());
        break;
    case ParticleSystemStopAction::Callback:
        if (OnSystemStopped)
            OnSystemStopped(*this);
        break;
    }
}

Color ParticleSystem::CurrentColor(const Particle& p) const
{
    Color c = p.StartColor;
    if (ColorOverLifetime.Enabled)
        c = c * ColorOverLifetime.Colors.Evaluate(p.Age / p.Lifetime);
    return c;
}

float ParticleSystem::CurrentSize(const Particle& p) const
{
    if (!SizeOverLifetime.Enabled)
        return p.StartSize;
    float t = Mathf::Clamp01(p.Age / p.Lifetime);
    // Scales the size the particle was born with. With StartSize 0.2 and a curve from 1 to 0, a
    // particle aged 0.5 of a lifetime of 2 has t = 0.25 and size 0.15.
    return p.StartSize * (SizeOverLifetime.Start + (SizeOverLifetime.End - SizeOverLifetime.Start) * t);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const
{
    if (Main.SimulationSpace == ParticleSystemSimulationSpace::World)
        return p.Position;
    return GetTransform().TransformPoint(p.Position);
}

Vector3 ParticleSystem::WorldVelocity(const Particle& p) const
{
    if (Main.SimulationSpace == ParticleSystemSimulationSpace::World)
        return p.Velocity;
    return GetTransform().TransformVector(p.Velocity);
}

} // namespace Engine
