/*
 * Turns climbing and boosting into smoothed flight values, and drives the sounds, wind lines and
 * camera view that go with them. CalculateMomentum reads the boost from the fly state, then steps
 * momentum, boost and speed in that order. CheckInteractables and CheckGroundDistance probe the
 * surroundings and reduce them to distances where 1 means nothing close. Each value moves toward
 * its target by a capped step scaled by frame time, so it changes without jumps. GroundStop clears
 * the motion at once, and LateUpdate prints the values when a text is assigned.
 */
#include "Player/FlyPrototype/FlyingController.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Player/LocomotionSystem/NonVrLocomotionRig.h"
#include "Player/LocomotionSystem/States/FlyState.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"
#include "engine/ui/text/Text.h"

#include <fmt/format.h>
#include <iterator>
#include <string>
#include <string_view>

BIRDTOWN_REGISTER_COMPONENT(FlyingController)

void FlyingController::Serialize(Engine::Archive& archive)
{
    archive.Field("camera", _camera);
    archive.Field("_locomotionRig", _locomotionRig);
    archive.Field("_groundLayerMask", _groundLayerMask);
    archive.Field("_interactableLayerMask", _interactableLayerMask);
    archive.Field("_groundPoint", _groundPoint);
    archive.Field("_landingCheckRadius", _landingCheckRadius);
    archive.Field("_landingCheckDistance", _landingCheckDistance);
    archive.Field("_interactableDetectDistance", _interactableDetectDistance);
    archive.Field("_momentumGain", _momentumGain);
    archive.Field("_momentumLoss", _momentumLoss);
    archive.Field("_momentumText", _momentumText);
    Engine::CurveField(archive, "_momentumIncreaseCurve", _momentumIncreaseCurve);
    Engine::CurveField(archive, "_momentumDecreaseCurve", _momentumDecreaseCurve);
    archive.Field("_acceleration", _acceleration);
    archive.Field("_elevationSFX", _elevationSFX);
    archive.Field("_boostChangeSpeed", _boostChangeSpeed);
    archive.Field("_windLinesFX", _windLinesFX);
    archive.Field("_boostAudioSource", _boostAudioSource);
    archive.Field("_flyProximitySfx", _flyProximitySfx);
    archive.Field("baseFov", _baseFov);
    archive.Field("boostFov", _boostFov);
    archive.Field("fovLerpSpeed", _fovLerpSpeed);
    archive.Field("flystate", _flystate);
}

void FlyingController::Awake()
{
    Init();
}

void FlyingController::Init()
{
    _rb = GetGameObject().GetComponent<Engine::Rigidbody>();
    _landingChecksHits = {};
}

float FlyingController::StepTime() const
{
    return GetWorld().GetTime().DeltaTime();
}

void FlyingController::CalculateMomentum()
{
    const float dt = StepTime();
    FlyState* flyState = _flystate.Get();
    _boost = flyState != nullptr && flyState->Boost();

    // Falling is the default: unless a climb is under way, momentum runs down to 0 at the loss
    // rate and is eased by the decrease curve.
    float target = 0.0f;
    float rate = _momentumLoss;
    const Engine::AnimationCurve* curve = &_momentumDecreaseCurve;
    // A full climb ends itself here and lets the sound play again for the next one. The defaults
    // above stay in force, so momentum already starts to fall in this same step.
    if (_momentum >= 1.0f)
    {
        IsElevating = false;
        _elevationSFXPlayed = false;
    }
    else if (IsElevating)
    {
        // The flag limits the sound to one play while momentum builds, although this branch runs
        // on every step of the climb.
        if (!_elevationSFXPlayed)
        {
            if (_audioManager != nullptr && _elevationSFX != nullptr)
                _audioManager->PlaySound(_elevationSFX, GetTransform().GetPosition());
            _elevationSFXPlayed = true;
        }
        target = 1.0f;
        rate = _momentumGain;
        curve = &_momentumIncreaseCurve;
    }
    // MoveTowards stops exactly on its target, so momentum does reach 1 and the test for a
    // finished climb can succeed.
    _momentum = Engine::Mathf::MoveTowards(_momentum, target, rate * dt);
    _easedMomentum = curve->Evaluate(_momentum);

    // Must come before the speed target, which reads the boost value updated here.
    BoostStep(dt);

    if (_momentum > 0.0f || !IsGrounded)
    {
        // Half speed is the cruising target and boost adds the other half: a boost value of 0
        // gives 0.5, 0.4 gives 0.7 and 1 gives 1.
        const float speedTarget = _boostValue < 0.0f ? 0.5f : 0.5f + 0.5f * std::min(_boostValue, 1.0f);
        _normalizedSpeed = Engine::Mathf::MoveTowards(_normalizedSpeed, speedTarget, _acceleration * dt);
    }
    _normalizedSpeed = Engine::Mathf::Clamp01(_normalizedSpeed);

    // Emission, not playing: a stopped system keeps playing until its last lines fade, and a boost in that
    // time must start the lines again.
    if (Engine::ParticleSystem* wind = _windLinesFX.Get())
    {
        // Cruising settles at 0.5, so the lines appear only once boost has carried the speed past
        // 0.7, which takes a boost value above 0.4.
        if (_normalizedSpeed > 0.7f)
        {
            if (!wind->IsEmitting())
                wind->Play(true);
        }
        else if (wind->IsEmitting())
            wind->Stop(true);
    }
}

void FlyingController::BoostStep(float dt)
{
    const float target = _boost ? 1.0f : 0.0f;
    // Boost fades at three quarters of the rate it builds: with a change speed of 1 it takes 1
    // second to fill and about 1.33 seconds to empty.
    const float rate = target == 1.0f ? _boostChangeSpeed : 0.75f * _boostChangeSpeed;
    _boostValue = Engine::Mathf::MoveTowards(_boostValue, target, rate * dt);

    // Without a camera in the data the model widens the main camera's view.
    if (_camera.Get() == nullptr)
        _camera = Engine::Camera::Main(GetRuntime());
    if (Engine::Camera* camera = _camera.Get())
        camera->SetFieldOfView(
            Engine::Mathf::MoveTowards(camera->FieldOfView(), _boost ? _boostFov : _baseFov, _fovLerpSpeed * dt));

    if (Engine::AudioSource* source = _boostAudioSource.Get())
    {
        // Follows the smoothed value rather than the boost flag, so the sound fades out after
        // boost is released and stops only when the value reaches 0.
        if (_boostValue > 0.0f)
        {
            if (!source->IsPlaying())
                source->Play();
            source->SetVolume(_boostValue);
        }
        else
            source->Stop();
    }
}

void FlyingController::CheckInteractables()
{
    Velmora::VR::Locomotion::NonVrLocomotionRig* rig = _locomotionRig.Get();
    if (rig == nullptr)
        return;
    const float dt = StepTime();
    // Mesh colliders count from behind too, for this check only.
    const Engine::QueryFilter interactables{_interactableLayerMask, Engine::QueryTriggerInteraction::UseGlobal,
                                            Engine::QueryBackfaceInteraction::Hit};

    const Engine::Vector3 origin = rig->Head().GetPosition();
    const Engine::Vector3 dir = rig->Head().Forward();
    float target = 1.0f;
    // While any boost remains, a wide overlap around the head replaces the forward cast and gives
    // a fixed target instead of a measured distance.
    if (_boostValue > 0.0f)
    {
        const int found = Engine::Physics::OverlapSphereNonAlloc(*this, origin + dir * 0.5f, 2.0f,
                                                                 _boostProximityResults, interactables);
        // Only the first result is used, and it need not be the nearest; its position is
        // remembered for the sound played once it has been passed.
        if (found > 0 && _boostProximityResults[0] != nullptr)
        {
            _boostProximityDetectedLastFrame = true;
            _boostProximityDetectedPos = _boostProximityResults[0]->GetTransform().GetPosition();
            target = 0.25f;
        }
        else if (_boostProximityDetectedLastFrame)
        {
            _boostProximityDetectedLastFrame = false;
            const Engine::Vector3 here = GetTransform().GetPosition();
            const Engine::Vector3 toward = Engine::Normalize(_boostProximityDetectedPos - here);
            if (_audioManager != nullptr && _flyProximitySfx != nullptr)
                _audioManager->PlaySound(_flyProximitySfx, here + toward);
        }
    }
    else
    {
        Engine::RaycastHit hit;
        if (Engine::Physics::SphereCast(*this, origin, 0.25f, dir, hit, _interactableDetectDistance, interactables))
        {
            const int layer = hit.collider.Get() != nullptr ? hit.collider->GetGameObject().GetLayer() : -1;
            // The share of the detection range left before the hit: an object 1 metre away with a
            // range of 4 gives 0.25.
            const float nearness = hit.distance / _interactableDetectDistance;
            // Pickups never count as close, nor does ground whose normal is within 60 degrees of
            // straight up; steeper ground counts like any other obstacle.
            if (layer == Engine::LayerMask::NameToLayer(*this, "Pickup"))
                target = 1.0f;
            else if (layer == Engine::LayerMask::NameToLayer(*this, "Ground"))
                target = Engine::Dot(hit.normal, Engine::Vectors::Up) > 0.5f ? 1.0f : nearness;
            else
                target = nearness;
        }
    }

    // Closing in is followed four times faster than clearing: going from 1 to 0.25 takes about
    // 0.19 seconds, and the way back takes 0.75.
    const float maxStep = target > _interactableNormalizedDistance ? dt : 4.0f * dt;
    _interactableNormalizedDistance = Engine::Mathf::MoveTowards(_interactableNormalizedDistance, target, maxStep);
}

void FlyingController::CheckGroundDistance()
{
    const float dt = StepTime();
    float target = 1.0f;
    if (Engine::Transform* point = _groundPoint.Get())
    {
        const int count =
            Engine::Physics::SphereCastNonAlloc(*this, point->GetPosition(), _landingCheckRadius, point->Forward(),
                                                _landingChecksHits, _landingCheckDistance, {_groundLayerMask});
        float nearest = Engine::Mathf::Infinity;
        // Scans every hit for the smallest distance, so the order of the results does not matter.
        // Surfaces tilted more than 60 degrees from level are no landing ground and are ignored.
        for (int i = 0; i < count; ++i)
            if (Engine::Dot(_landingChecksHits[i].normal, Engine::Vectors::Up) >= 0.5f)
                nearest = std::min(nearest, _landingChecksHits[i].distance);
        // With no usable hit the target stays 1, and the range test keeps the division away from
        // zero.
        if (nearest != Engine::Mathf::Infinity && _landingCheckDistance > 0.0f)
            target = nearest / _landingCheckDistance;
    }
    // While climbing, or while eased momentum remains, ground below is treated as far away, so the
    // surface just left does not pull the value down.
    if (IsElevating || _easedMomentum > 0.0f)
        target = 1.0f;
    // At 2 per second, a full change between 1 and 0 takes half a second.
    _groundNormalizedDistance = Engine::Mathf::MoveTowards(_groundNormalizedDistance, target, 2.0f * dt);
}

// Sets the values directly instead of easing them, so no leftover momentum or boost carries into
// the next flight. The ground distance returns to 1, its value for no ground near.
void FlyingController::GroundStop()
{
    IsGrounded = true;
    _boost = false;
    IsElevating = false;
    _momentum = 0.0f;
    _easedMomentum = 0.0f;
    _normalizedSpeed = 0.0f;
    _boostValue = 0.0f;
    _groundNormalizedDistance = 1.0f;
    // Silenced here because boost is already 0 and the sound should not wait for another boost
    // step.
    if (Engine::AudioSource* source = _boostAudioSource.Get())
        source->Stop();
    if (Engine::ParticleSystem* wind = _windLinesFX.Get())
        wind->Stop(true);
}

void FlyingController::LateUpdate()
{
    Engine::Text* text = _momentumText.Get();
    // The text is optional, and without it the speed is not read and nothing is formatted.
    if (text == nullptr)
        return;
    Engine::Rigidbody* body = _rb.Get();
    const float speed = body != nullptr ? Engine::Magnitude(body->GetVelocity()) : 0.0f;
    // Formatted on the stack: the line only becomes a string when it reads differently from what is shown.
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line),
                   "NormalizedSpeed: {}<br>Momentum Delta: {}<br>Legs Ground State: {}<br>World Speed: "
                   "{:.2f}<br>Boost Value: {}<br>Interactable Dist: {}<br>",
                   _normalizedSpeed, _momentum, _groundNormalizedDistance, speed, _boostValue,
                   _interactableNormalizedDistance);
    // Only a view into the buffer, valid while that buffer lives, which is why SetText is given a
    // string of its own.
    const std::string_view shown(line.data(), line.size());
    if (shown != text->GetText())
        text->SetText(std::string(shown));
}
