#pragma once
// The water jet of a nozzle: a short chain of particles emitted from the nozzle's forward axis under gravity,
// wobbling and twisting, a tube mesh built round the chain by jobs, sphere sweeps along the chain that find
// where the water strikes, and materials, splash effect and sound driven by a valve from 0 (shut) to 1 (open).
// Nothing moves unless its user calls UpdateValve or ForceUpdate every frame (the water cannon does while it is
// held and while it shuts); the jet applies no forces itself. On the nozzle's object; main thread only, its jobs
// completed before each call returns.

#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "Interactables/WaterGun/ShapeData.h"
#include "Interactables/WaterGun/WaterFlowParticle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class AudioSource;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
} // namespace Engine

class WaterFlow final : public Engine::Behaviour, public IActivationHandler
{
public:
    using Particle = WaterFlowParticle;

    // Particles in the chain.
    int maxParticles = 10;
    // Particles skipped between the sphere sweeps of the hit search.
    int skipRaycastChecksCount = 0;
    // 0 shut .. 1 open.
    float valve = 0.0f;
    // Launch speed at a fully open valve, metres per second.
    float flowForce = 0.5f;
    // Tube thickness, metres.
    float flowSize = 0.009f;
    // Radians of twist from the nozzle to the end.
    float twist = 1.0f;
    // The materials' "_Amount" at a fully open valve.
    float targetAmount = 0.09f;
    // Wobble of the launch direction: degrees, and radians per second.
    float shakingWave = 0.0f;
    float shakingWaveLenght = 0.0f;
    // Wobble of the twist: radians, and radians per second.
    float shakingTwist = 0.0f;
    float shakingTwistLenght = 0.0f;
    Engine::ShadowCastingMode shadowCastingMode = Engine::ShadowCastingMode::Off;
    bool receiveShadows = false;
    bool useInnerMesh = true;
    int additionalMeshesCount = 0;
    // Metres off the struck surface, along its normal.
    float hitFxOffset = 0.0f;
    Engine::Vector3 maxFxScale{1.0f};
    // Metres the newest particle travels from the nozzle before the next leaves it.
    float correctDistanceThreshold = 0.05f;
    // The jet fades off while an activity controller has its object asleep.
    bool useActivityController = false;

    static int ShaderHitDistanceProperty();
    static int ShaderAmountProperty();

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Moves the valve toward `targetValve` (at once with `immediate`, else at 17 a second), drives the
    // materials and sound from it and updates the jet.
    void UpdateValve(float targetValve, bool immediate);
    // Emits and advances the particles and rebuilds the tube; a jet shut for two updates empties its chain.
    void ForceUpdate();
    // Where the jet strikes; false when the valve is at 0.01 or less or nothing is struck. `ray` is the sweep
    // that struck, or the last tried.
    bool Raycast(Engine::RaycastHit& flowHit, int mask, Engine::Ray& ray,
                 Engine::QueryTriggerInteraction triggerInteraction);
    // Starts (true) or stops and clears (false) the splash effect.
    void ChangeFxState(bool state);
    // Animates `valve` to `target` in `duration` seconds; the visuals follow only in UpdateValve or ForceUpdate.
    Engine::Tween DoValve(float target, float duration);

    // The activity controllers wake the jet and put it to sleep (with useActivityController).
    void OnActivateObject() override;
    void OnDeactivateObject() override;
    void OnRigidbodyUpdated(ActivityRigidbody&) override {}

    // Releases the particle and outline buffers (also when destroyed).
    void Dispose();

    const std::vector<Engine::Ref<Engine::MeshFilter>>& AdditionalFilters() const { return _additionalFilters; }
    Engine::ParticleSystem* HitFx() const { return _hitFx.Get(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    const std::vector<std::shared_ptr<Engine::Mesh>>& Meshes() const { return _waterMeshes; }
    const std::shared_ptr<Engine::Material>& OuterMaterial() const { return _material; }
    const std::shared_ptr<Engine::Material>& InnerMaterial() const { return _material2; }
    bool IsSetuped() const { return _isSetuped; }
    bool IsForcedOff() const { return _forceOffValve; }
    float ForceOffValveValue() const { return _forceOffValveValue; }
    // The outline in use (a circle of eight when no shape is set).
    void SetShape(std::shared_ptr<const ShapeData> shape);

private:
    void Setup();
    void PupulateParticles();
    void PopulateMesh();
    void SetMaterialsFloat(int property, float value);
    float FrameTime() const;
    float GameTime() const;

    Engine::AssetPath _shapePath;
    std::shared_ptr<const ShapeData> _shape;
    Engine::AssetPath _materialPath;
    Engine::AssetPath _material2Path;
    std::shared_ptr<Engine::Material> _material;
    std::shared_ptr<Engine::Material> _material2;
    Engine::Ref<Engine::ParticleSystem> _hitFx;
    bool _useAudioSource = false;
    Engine::Ref<Engine::AudioSource> _audioSource;

    std::vector<Particle> _particles;
    bool _isSetuped = false;
    Engine::Ref<Engine::MeshFilter> _meshFilter;
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    Engine::Ref<Engine::MeshFilter> _meshFilter2;
    Engine::Ref<Engine::MeshRenderer> _meshRenderer2;
    std::vector<Engine::Ref<Engine::MeshFilter>> _additionalFilters;
    std::vector<Engine::Vector2> _shapeVertices;
    std::vector<std::shared_ptr<Engine::Mesh>> _waterMeshes;
    bool _forceOffValve = false;
    // Fade factor of a forced switch-off: 1 on, 0 off.
    float _forceOffValveValue = 1.0f;
    float _lastValve = 0.0f;
};
