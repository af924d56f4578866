#pragma once
// The bird's flight model: a climb momentum that rises after take-off and decays, a normalized flight speed
// and a smoothed boost value, with the effects that show them (climb sound, wind lines, field of view, boost
// wind) and two probes measuring how near the ground below and an obstacle ahead are (0..1, 1 = nothing in
// range). It never moves the body: the flight state calls it each flight step, the fall state its momentum
// step. A scene component on the bird's body; main thread only.

#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>

namespace Engine
{
class AudioSource;
class Camera;
class Collider;
class ParticleSystem;
class Rigidbody;
class Text;
class Transform;
} // namespace Engine

namespace Velmora::Audio
{
class AudioManager;
}
namespace Velmora::VR::Locomotion
{
class NonVrLocomotionRig;
}

class FlyState;

class FlyingController final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager) { _audioManager = audioManager; }

    void Awake() override;
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    // Finds the body and makes the hit buffer, as creation does.
    void Init();
    void CalculateMomentum();
    void CheckInteractables();
    void CheckGroundDistance();
    // Back to rest: grounded, every value 0, ground nearness 1, effects stopped.
    void GroundStop();

    float NormalizedSpeed() const { return _normalizedSpeed; }
    float BoostValue() const { return _boostValue; }
    float GroundNormalizedDistance() const { return _groundNormalizedDistance; }
    float InteractableNormalizedDistance() const { return _interactableNormalizedDistance; }
    float Momentum() const { return _momentum; }
    float EasedMomentum() const { return _easedMomentum; }

    bool IsGrounded = false;
    bool IsElevating = false;
    // Whether the bird may boost at all; a boost asked for while it is false does not start.
    bool CanBoost = true;

private:
    float StepTime() const;
    void BoostStep(float dt);

    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Ref<Velmora::VR::Locomotion::NonVrLocomotionRig> _locomotionRig;
    float _groundNormalizedDistance = 0.0f;
    float _interactableNormalizedDistance = 0.0f;
    int _groundLayerMask = 0;
    int _interactableLayerMask = 0;
    Engine::Ref<Engine::Transform> _groundPoint;
    float _landingCheckRadius = 0.1f;
    float _landingCheckDistance = 2.0f;
    std::array<Engine::RaycastHit, 5> _landingChecksHits{};
    float _interactableDetectDistance = 7.0f;
    float _normalizedSpeed = 0.0f;
    float _momentum = 0.0f;
    float _easedMomentum = 0.0f;
    float _momentumGain = 1.0f; // per second
    float _momentumLoss = 0.5f; // per second
    Engine::Ref<Engine::Text> _momentumText;
    // Keys as (time, value, in tangent, out tangent); without keys the curve is the identity on 0..1.
    Engine::AnimationCurve _momentumIncreaseCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::AnimationCurve _momentumDecreaseCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _acceleration = 10.0f; // per second
    Velmora::Audio::SoundPtr _elevationSFX;
    bool _elevationSFXPlayed = false;
    float _boostValue = 0.0f;
    float _boostChangeSpeed = 10.0f; // per second; decay is 0.75 of it
    Engine::Ref<Engine::ParticleSystem> _windLinesFX;
    Engine::Ref<Engine::AudioSource> _boostAudioSource;
    Velmora::Audio::SoundPtr _flyProximitySfx;
    float _baseFov = 60.0f;      // degrees
    float _boostFov = 75.0f;     // degrees
    float _fovLerpSpeed = 10.0f; // degrees per second
    Engine::Ref<FlyState> _flystate;
    std::array<Engine::Collider*, 1> _boostProximityResults{};
    bool _boostProximityDetectedLastFrame = false;
    Engine::Vector3 _boostProximityDetectedPos{0.0f};
    bool _boost = false;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
};
