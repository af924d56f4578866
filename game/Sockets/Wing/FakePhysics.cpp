/*
 * Turns the parent's movement since the last step into a unit direction, crosses that with a
 * reference axis to get a tilt, and eases this object's rotation toward the tilted parent
 * rotation. The speed drops out, so inertiaStrength alone sets the size of the tilt. Start must
 * run first, because it records the position the first step measures from.
 */
#include "Sockets/Wing/FakePhysics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(FakePhysics)

void FakePhysics::Serialize(Engine::Archive& archive)
{
    archive.Field("parentTransform", parentTransform);
    archive.Field("rotationDamping", rotationDamping);
    archive.Field("inertiaStrength", inertiaStrength);
}

void FakePhysics::Start()
{
    Engine::Transform* parent = parentTransform.Get();
    if (parent == nullptr)
    {
        Engine::Log::Error("Parent Transform is not assigned!");
        SetEnabled(false);
        return;
    }
    // Without this the first step would measure a jump from the world origin.
    _previousParentPosition = parent->GetPosition();
    _initialLocalRotation = Engine::Inverse(parent->GetRotation()) * GetTransform().GetRotation();
}

void FakePhysics::LateUpdate()
{
    Step(GetRuntime().GetTime().DeltaTime());
}

void FakePhysics::Step(float deltaTime)
{
    Engine::Transform* parent = parentTransform.Get();
    // No time, no velocity: the frame is skipped and the next one measures the motion over both.
    if (parent == nullptr || !(deltaTime > 0.0f))
        return;
    const Engine::Vector3 position = parent->GetPosition();
    const Engine::Vector3 velocity = (position - _previousParentPosition) / deltaTime;
    Engine::Vector3 direction = parent->InverseTransformDirection(velocity);
    const float length = Engine::Magnitude(direction);
    // A parent at rest gives a zero direction, hence no tilt, and the part settles on the parent's
    // rotation.
    direction = length > 1e-5f ? direction / length : Engine::Vector3(0.0f);
    const Engine::Vector3 up(0.0f, 1.0f, 0.0f);
    // Near the vertical a cross product with up shrinks to nothing, so the x axis takes over:
    // direction (0,1,0) then gives (0,0,-1).
    const Engine::Vector3 reference = std::abs(Engine::Dot(direction, up)) >= 0.9f ? Engine::Vector3(1, 0, 0) : up;
    const Engine::Vector3 tilt = parent->TransformDirection(Engine::Cross(direction, reference) * inertiaStrength);
    const Engine::Quaternion target = parent->GetRotation() * Engine::Euler(tilt);
    // The cap stops a long frame from overshooting: at damping 5, 0.02 s covers a tenth of the way
    // and 0.2 s or more all of it.
    GetTransform().SetRotation(
        Engine::Slerp(GetTransform().GetRotation(), target, std::min(deltaTime * rotationDamping, 1.0f)));
    _previousParentPosition = position;
}
