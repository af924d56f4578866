#pragma once
// Pulls a paw's physical body towards its controller with stable proportional-derivative springs for
// position and rotation, applied as accelerations each physics step (a kinematic body is moved onto the
// controller instead). The grabber clamps the rotation while it holds something and tells the spring the
// held weight. On the paw's object; main thread, physics step.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine

class VisualHandPID final : public Engine::Behaviour
{
public:
    static constexpr float RotationClampAngle = 90.0f;
    static constexpr float RotationClampForceMultiplier = 0.15f;

    // The stiffness and damping a spring of frequency f and damping ratio d gives over one step dt.
    struct Gains
    {
        float ksg = 0.0f;
        float kdg = 0.0f;
    };
    static Gains SpringGains(float frequency, float damping, float dt);
    // The factor the torque is scaled by while clamped: never below 1, 2.7 at 90 degrees and weight 1.
    static float ForceByAngleDeviation(float angleDegrees, float angleClamp, float forceMultiplier, float mass);

    float DistanceToHand = 0.0f;
    bool IsRotationClamped = false;
    float GrabbedObjectMass = 0.0f;
    Engine::Ref<Engine::Rigidbody> PlayerRigidbody;
    Engine::Ref<Engine::Transform> HandController;
    Engine::Ref<Engine::Transform> HandRotationController;
    float MoveFrequency = 80.0f;
    float MoveDamping = 1.0f;
    float RotationFrequency = 20000.0f;
    float RotationDamping = 1000.0f;
    // Declared for a clamp overrun; nothing raises it.
    Engine::Event<> OnRotationClampExceeded;

    Engine::Rigidbody* Rigidbody() const { return _handRigidbody.Get(); }
    void UpdateMoveFrequency(float newFrequency) { MoveFrequency = newFrequency; }
    void UpdateMoveDamping(float newDamping) { MoveDamping = newDamping; }
    // Caps the body's speeds for `time` seconds, then puts back the caps it had.
    void SetMaxVelocity(float maxLinearVelocity, float maxAngularVelocity, float time);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void PIDMovement(float dt);
    void PIDRotation(float dt);
    void CheckControllerDistance();
    Engine::Routine SetMaxVelocityCoroutine(float maxLinearVelocity, float maxAngularVelocity, float time);

    Engine::Ref<Engine::Rigidbody> _handRigidbody;
};
