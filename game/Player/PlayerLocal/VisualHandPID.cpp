/*
 * Drives a hand body after its controller, once per physics step. FixedUpdate picks the way: a
 * kinematic body is moved directly, while a dynamic one gets a linear and an angular acceleration
 * from two damped springs that share SpringGains. Awake must have found the body and
 * HandController must be set, or the step does nothing. SetMaxVelocity works beside this, through
 * a routine that changes the body's speed caps for a while.
 */
#include "Player/PlayerLocal/VisualHandPID.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(VisualHandPID)

VisualHandPID::Gains VisualHandPID::SpringGains(float frequency, float damping, float dt)
{
    // The gains are divided by a term that grows with the step, which keeps a stiff spring from
    // overshooting. For frequency 80, damping 1 and a step of 0.02, kp is 57600, kd is 360 and g
    // is 1/31.24, so ksg is about 1844 and kdg about 48.4. kdg times dt is then 0.97, and it stays
    // below 1 for any positive settings.
    const float kp = (6.0f * frequency) * (6.0f * frequency) * 0.25f;
    const float kd = 4.5f * frequency * damping;
    const float g = 1.0f / (1.0f + kd * dt + kp * dt * dt);
    return {kp * g, (kd + kp * dt) * g};
}

float VisualHandPID::ForceByAngleDeviation(float angleDegrees, float angleClamp, float forceMultiplier, float mass)
{
    // The mass is raised to at least 0.1 and the angle is capped before multiplying. Mass 5 at 30
    // degrees with multiplier 0.15 gives 4.5; mass 0 at 90 degrees gives 0.27, which the outer
    // limit lifts to 1, so the clamp never weakens the spring.
    return std::max(std::max(mass, 0.1f) * 0.2f * std::min(angleDegrees, angleClamp) * forceMultiplier, 1.0f);
}

void VisualHandPID::Awake()
{
    _handRigidbody = GetComponent<Engine::Rigidbody>();
    // Scene values of the four settings are replaced, as the tuning was done in code.
    MoveFrequency = 80.0f;
    MoveDamping = 1.0f;
    RotationFrequency = 20000.0f;
    RotationDamping = 1000.0f;
}

void VisualHandPID::Start()
{
    // Starting on the controller leaves the springs no large gap to close in the first step.
    if (const Engine::Transform* controller = HandController.Get())
        GetTransform().SetPositionAndRotation(controller->GetPosition(), controller->GetRotation());
    // An infinite cap keeps the physics engine from cutting the fast turns the rotation spring
    // asks for.
    if (Engine::Rigidbody* body = _handRigidbody.Get())
        body->SetMaxAngularVelocity(std::numeric_limits<float>::infinity());
}

void VisualHandPID::FixedUpdate()
{
    Engine::Rigidbody* body = _handRigidbody.Get();
    const Engine::Transform* controller = HandController.Get();
    if (body == nullptr || controller == nullptr)
        return;
    // Forces do not move a kinematic body, so it is given its target pose instead.
    if (body->IsKinematic())
    {
        body->MovePosition(controller->GetPosition());
        body->MoveRotation(controller->GetRotation());
    }
    else
    {
        // The step is read every time: whoever changes the fixed step later gets gains that match it.
        const float dt = GetRuntime().GetTime().FixedDeltaTime();
        PIDMovement(dt);
        PIDRotation(dt);
    }
    CheckControllerDistance();
}

void VisualHandPID::PIDMovement(float dt)
{
    Engine::Rigidbody& body = *_handRigidbody.Get();
    const Gains gains = SpringGains(MoveFrequency, MoveDamping, dt);
    // Damping works against the speed relative to the player's body, so the hand is not held back
    // while the player moves. Without a player body the target speed is zero.
    const Engine::Vector3 targetVelocity =
        PlayerRigidbody.Get() != nullptr ? PlayerRigidbody.Get()->GetVelocity() : Engine::Vector3(0.0f);
    const Engine::Vector3 acceleration = (HandController.Get()->GetPosition() - body.GetPosition()) * gains.ksg +
                                         (targetVelocity - body.GetVelocity()) * gains.kdg;
    body.AddForce(acceleration, Engine::ForceMode::Acceleration);
}

void VisualHandPID::PIDRotation(float dt)
{
    Engine::Rigidbody& body = *_handRigidbody.Get();
    const Gains gains = SpringGains(RotationFrequency, RotationDamping, dt);
    const Engine::Quaternion desired = HandController.Get()->GetRotation();
    const Engine::Quaternion current = body.GetRotation();
    Engine::Quaternion q = desired * Engine::Inverse(current);
    // A quaternion and its negative are the same rotation; the one with positive w is the shorter
    // way round. A turn of 350 degrees has a negative w and becomes 10 degrees the other way.
    if (q.w < 0.0f)
        q = Engine::Quaternion(-q.w, -q.x, -q.y, -q.z);
    float degrees = 0.0f;
    Engine::Vector3 axis(0.0f);
    Engine::ToAngleAxis(q, degrees, axis);
    axis = Engine::Normalize(axis);
    Engine::Vector3 torque =
        axis * (degrees * Engine::Mathf::Deg2Rad) * gains.ksg - body.GetAngularVelocity() * gains.kdg;
    if (IsRotationClamped)
    {
        // The absolute value treats both signs of a quaternion alike, and the limit of 1 keeps
        // rounding from giving acos an invalid argument. Differences under about 0.16 degrees
        // count as zero.
        const float dot = std::min(std::fabs(Engine::Dot(current, desired)), 1.0f);
        const float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(dot) * Engine::Mathf::Rad2Deg;
        torque *= ForceByAngleDeviation(angle, RotationClampAngle, RotationClampForceMultiplier, GrabbedObjectMass);
    }
    body.AddTorque(torque, Engine::ForceMode::Acceleration);
}

void VisualHandPID::CheckControllerDistance()
{
    if (const Engine::Transform* controller = HandController.Get())
        DistanceToHand = Engine::Distance(GetTransform().GetPosition(), controller->GetPosition());
}

void VisualHandPID::SetMaxVelocity(float maxLinearVelocity, float maxAngularVelocity, float time)
{
    StartRoutine(SetMaxVelocityCoroutine(maxLinearVelocity, maxAngularVelocity, time));
}

Engine::Routine VisualHandPID::SetMaxVelocityCoroutine(float maxLinearVelocity, float maxAngularVelocity, float time)
{
    Engine::Rigidbody* body = _handRigidbody.Get();
    if (body == nullptr)
        co_return;
    // The caps are read before they are overwritten, as they are what is put back after the wait;
    // this includes the infinite angular cap from Start.
    const float savedLinear = body->GetMaxLinearVelocity();
    const float savedAngular = body->GetMaxAngularVelocity();
    body->SetMaxLinearVelocity(maxLinearVelocity);
    body->SetMaxAngularVelocity(maxAngularVelocity);
    Engine::WaitForSeconds wait{time};
    co_await wait;
    // The body is fetched again because it may have gone during the wait.
    if (Engine::Rigidbody* still = _handRigidbody.Get())
    {
        still->SetMaxLinearVelocity(savedLinear);
        still->SetMaxAngularVelocity(savedAngular);
    }
}

void VisualHandPID::Serialize(Engine::Archive& archive)
{
    archive.Field("PlayerRigidbody", PlayerRigidbody);
    archive.Field("HandController", HandController);
    archive.Field("HandRotationController", HandRotationController);
    archive.Field("MoveFrequency", MoveFrequency);
    archive.Field("MoveDamping", MoveDamping);
    archive.Field("RotationFrequency", RotationFrequency);
    archive.Field("RotationDamping", RotationDamping);
}
