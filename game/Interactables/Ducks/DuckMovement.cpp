/*
 * Drives a duck with forces on its rigidbody, one decision per physics step. FixedUpdate casts a
 * ray down, smooths the velocity and feeds the animator; off the ground it stops there. On a
 * surface it steers towards the target position, hops at obstacles on land, and applies a spring
 * torque that holds the wanted rotation. A surface with a PondTag switches to the water spring and
 * adds buoyancy and drag.
 */
#include "Interactables/Ducks/DuckMovement.h"

#include "GeneralTools/Utilities/UtilitiesRandom.h"

#include "Interactables/Ducks/PondTag.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <cmath>
#include <random>

BIRDTOWN_REGISTER_COMPONENT(DuckMovement)

void DuckMovement::Serialize(Engine::Archive& archive)
{
    archive.Field("_animator", _animator);
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_targetDistance", _targetDistance);
    archive.Field("_maxSpeed", _maxSpeed);
    archive.Field("_acceleration", _acceleration);
    archive.Field("_maxAcceleration", _maxAcceleration);
    archive.Field("_velocitySmoothSpeed", _velocitySmoothSpeed);
    archive.Field("_groundSpring", _groundSpring);
    archive.Field("_waterSpring", _waterSpring);
    archive.Field("_damper", _damper);
    archive.Field("_forceLimit", _forceLimit);
    archive.Field("_balanceSmoothSpeed", _balanceSmoothSpeed);
    archive.Field("_groundLayers", _groundLayers);
    archive.Field("_rayLength", _rayLength);
    archive.Field("_jumpForce", _jumpForce);
    archive.Field("_jumpCooldown", _jumpCooldown);
    archive.Field("_swimHeight", _swimHeight);
    archive.Field("_swimForce", _swimForce);
    archive.Field("_swimDamper", _swimDamper);
}

void DuckMovement::Awake()
{
    if (!_rigidbody)
        _rigidbody = GetGameObject().GetComponent<Engine::Rigidbody>();
    _transform = _rigidbody ? &_rigidbody->GetTransform() : &GetTransform();
    // The starting pose is the first goal, so the balance torque has a valid rotation to hold
    // before any steering.
    _targetPosition = _transform->GetPosition();
    _targetRotation = _transform->GetRotation();
    _spring = _groundSpring;
    // A stream of the duck's own, so ducks leave the shared random sequence as it was.
    std::minstd_rand random(VLM::Utilities::PlacementSeed(_transform->GetPosition()) * 2654435761u + 1u);
    if (Engine::Animator* animator = _animator.Get())
        animator->SetFloat("CycleOffset", std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
}

Engine::Vector3 DuckMovement::BalanceTorque(const Engine::Quaternion& target, const Engine::Quaternion& body,
                                            const Engine::Vector3& angularVelocity, float spring, float damper,
                                            float forceLimit)
{
    // The world-space turn that takes the body to the target; the order of the product matters.
    const Engine::Quaternion error = target * Engine::Inverse(body);
    float degrees = 0.0f;
    Engine::Vector3 axis{0.0f};
    Engine::ToAngleAxis(error, degrees, axis);
    // Takes the shorter way round: an error of 270 degrees becomes -90, so the torque turns the
    // body back a quarter instead of three quarters forward.
    if (degrees > 180.0f)
        degrees -= 360.0f;
    else if (degrees < -180.0f)
        degrees += 360.0f;
    // A damped spring: the error in radians pulls and the current spin brakes. At 90 degrees,
    // spring 10 and no spin this is about 15.7 along the axis.
    Engine::Vector3 torque = axis * (degrees * Engine::Mathf::Deg2Rad) * spring - angularVelocity * damper;
    // An infinite limit means no cap at all.
    if (std::isfinite(forceLimit))
        torque = Engine::ClampMagnitude(torque, forceLimit);
    return torque;
}

Engine::Vector3 DuckMovement::SteeringAcceleration(const Engine::Vector3& direction, float maxSpeed,
                                                   const Engine::Vector3& velocity, float acceleration,
                                                   float maxAcceleration, float dt)
{
    // Dividing by the step turns a velocity gap into an acceleration. A gap of 1 with a factor of
    // 0.1 and a step of 0.02 gives 5; a factor of 1 would close the gap in one step. dt must not
    // be zero.
    Engine::Vector3 steer = (direction * maxSpeed - velocity) * acceleration / dt;
    // Cleared before the clamp, so vertical speed neither uses up the limit nor makes steering
    // work against gravity and jumps.
    steer.y = 0.0f;
    return Engine::ClampMagnitude(steer, maxAcceleration);
}

bool DuckMovement::StepProbe(float dt)
{
    // The timer advances only in calls to this method, and the step that fills it still returns
    // false; the ray is cast on the next call.
    if (_jumpTimer < _jumpCooldown)
    {
        _jumpTimer += dt;
        return false;
    }
    // Restarts whether or not the ray hits, so the cooldown spaces out the probes, not just the
    // jumps.
    _jumpTimer = 0.0f;
    Engine::Vector3 forward = _transform->Forward();
    // Flattened so that a tilted duck probes level ahead instead of into the ground or the sky.
    forward.y = 0.0f;
    forward = Engine::Normalize(forward);
    Engine::QueryFilter filter;
    filter.layerMask = _groundLayers;
    filter.triggers = Engine::QueryTriggerInteraction::Ignore;
    return Engine::Physics::Raycast(*this, _transform->GetPosition(), forward, _rayLength, filter);
}

void DuckMovement::FixedUpdate()
{
    Engine::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr || _transform == nullptr)
        return;
    const float dt = GetWorld().GetTime().FixedDeltaTime();
    const Engine::Vector3 position = _transform->GetPosition();

    Engine::QueryFilter filter;
    filter.layerMask = _groundLayers;
    filter.triggers = Engine::QueryTriggerInteraction::Ignore;
    Engine::RaycastHit hit;
    // The ray starts half its length above the duck and so ends half a length below: with a length
    // of 1, from 0.5 over to 0.5 under. Starting higher keeps a surface level with the pivot in
    // reach, and hit.distance counts from that raised start.
    _grounded = Engine::Physics::Raycast(*this, position + Engine::Vector3(0.0f, _rayLength * 0.5f, 0.0f),
                                         Engine::Vectors::Down, hit, _rayLength, filter);

    const float follow = Engine::Mathf::Clamp01(dt * _velocitySmoothSpeed);
    // In the air the smoothed velocity fades to zero instead of following the fall. Both the
    // animator and the steering use this value.
    _velocity = Engine::LerpUnclamped(_velocity, _grounded ? body->GetVelocity() : Engine::Vector3(0.0f), follow);
    Engine::Animator* animator = _animator.Get();
    if (animator != nullptr)
    {
        animator->SetFloat("Speed", std::max(Engine::Magnitude(_velocity), 0.1f));
        if (animator->LayerCount() > 1)
        {
            const float weight = animator->GetLayerWeight(1);
            // _isPond still holds the answer from the last grounded step here; it is refreshed
            // further down.
            const float target = _grounded && _isPond ? 1.0f : 0.0f;
            animator->SetLayerWeight(1, weight + (target - weight) * Engine::Mathf::Clamp01(dt * 10.0f));
        }
    }
    // Airborne, the duck gets no steering, balance or buoyancy from this method, and the pond
    // state and spring stay as they were.
    if (!_grounded)
        return;

    Engine::Collider* ground = hit.collider.Get();
    _isPond = ground != nullptr && ground->GetGameObject().GetComponent<PondTag>() != nullptr;
    _spring = _isPond ? _waterSpring : _groundSpring;
    // Replaces the value set above now that the surface is known. On water a speed of 1 is shown
    // as 0.7, with a floor of 0.12 instead of 0.1.
    if (animator != nullptr)
        animator->SetFloat("Speed",
                           std::max(_isPond ? 0.12f : 0.1f, (_isPond ? 0.7f : 1.0f) * Engine::Magnitude(_velocity)));

    if (!_targetReached)
    {
        Engine::Vector3 offset = _targetPosition - position;
        offset.y = 0.0f;
        const float length = Engine::Magnitude(offset);
        // Arrival is latched: steering stops, and drifting off again does not restart it here. The
        // check also keeps a positive _targetDistance from letting a zero length into the division
        // below.
        if (length < _targetDistance)
            _targetReached = true;
        else
        {
            const Engine::Vector3 direction = offset / length;
            // The wanted heading turns gradually, so the balance spring is not handed a sudden
            // large error when the target changes.
            _targetRotation = Engine::Slerp(_targetRotation, Engine::LookRotation(direction, Engine::Vectors::Up),
                                            dt * _balanceSmoothSpeed);
            body->AddForce(SteeringAcceleration(direction, _maxSpeed, _velocity, _acceleration, _maxAcceleration, dt),
                           Engine::ForceMode::Acceleration);
            // The pond test comes first, so on water neither the probe nor its timer runs.
            if (!_isPond && StepProbe(dt))
                body->AddForce(Engine::Vector3(0.0f, _jumpForce, 0.0f), Engine::ForceMode::VelocityChange);
        }
    }

    // Outside the target branch on purpose: a duck that has arrived still has to be held upright
    // and facing its last heading.
    body->AddTorque(BalanceTorque(_targetRotation, _transform->GetRotation(), body->GetAngularVelocity(), _spring,
                                  _damper, _forceLimit),
                    Engine::ForceMode::Acceleration);

    if (_isPond)
    {
        // Gravity is read from the physics world each step, so the lift is computed against the
        // value in force now.
        const float gravityY = Engine::Physics::GetGravity(*this).y;
        body->AddForce(Engine::Vector3(0.0f, Buoyancy(_swimHeight, hit.distance, _swimForce, gravityY), 0.0f),
                       Engine::ForceMode::Acceleration);
        // Drag uses the body's real velocity, not the smoothed one, and acts on all axes, so it
        // also damps bobbing.
        body->AddForce(-body->GetVelocity() * _swimDamper, Engine::ForceMode::Acceleration);
    }
}
