/*
 * Adds a look-at layer on top of the animated head pose. Each LateUpdate moves two weights towards
 * 1 with a target or 0 without, refreshes the wanted lean and rotation while there is a target,
 * then blends them into the head by those weights. The last lean and rotation are kept when the
 * target goes, so the head eases back from them.
 */
#include "Interactables/Ducks/DuckHead.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DuckHead)

void DuckHead::Serialize(Engine::Archive& archive)
{
    archive.Field("_headAnim", _headAnim);
    archive.Field("_headAnimInPhys", _headAnimInPhys);
    archive.Field("_bodyAnim", _bodyAnim);
    archive.Field("_bodyAnimInPhys", _bodyAnimInPhys);
    archive.Field("_bodyPhys", _bodyPhys);
    archive.Field("_positionOffset", _positionOffset);
    archive.Field("_smoothHeadPositionSpeed", _smoothHeadPositionSpeed);
    archive.Field("_smoothHeadRotationSpeed", _smoothHeadRotationSpeed);
    archive.Field("_rotationOffset", _rotationOffset);
}

void DuckHead::LateUpdate()
{
    const float dt = GetWorld().GetTime().DeltaTime();
    _targetLerp = _target ? 1.0f : 0.0f;
    // Closes a share of the remaining gap per frame: at speed 5 and a 0.02 second frame, a tenth
    // of it. The clamp makes a long frame land on the goal instead of passing it.
    _smoothHeadPositionLerp +=
        (_targetLerp - _smoothHeadPositionLerp) * Engine::Mathf::Clamp01(dt * _smoothHeadPositionSpeed);
    _smoothHeadRotationLerp +=
        (_targetLerp - _smoothHeadRotationLerp) * Engine::Mathf::Clamp01(dt * _smoothHeadRotationSpeed);
    Engine::Transform* head = _headAnim.Get();
    Engine::Transform* headInPhys = _headAnimInPhys.Get();
    Engine::Transform* bodyAnim = _bodyAnim.Get();
    Engine::Transform* bodyAnimInPhys = _bodyAnimInPhys.Get();
    Engine::Transform* bodyPhys = _bodyPhys.Get();
    if (head == nullptr || headInPhys == nullptr || bodyAnim == nullptr || bodyAnimInPhys == nullptr ||
        bodyPhys == nullptr)
        return;
    if (Engine::Transform* target = _target.Get())
    {
        const Engine::Vector3 offset = target->GetPosition() - headInPhys->GetPosition();
        // The lean is stored in the physics body's local space and turned back to world space
        // through the animated body below, which carries it from one body to the other.
        _targetVector = bodyAnimInPhys->InverseTransformVector(Lean(offset, _positionOffset));
        const Engine::Vector3 local = Engine::Inverse(bodyPhys->GetRotation()) * offset;
        // A zero offset has no direction to look in, so the previous rotation stays.
        if (Engine::SqrMagnitude(local) > 0.0f)
            _targetRotation = Engine::LookRotation(local, Engine::Vectors::Up) * Engine::Euler(_rotationOffset);
    }
    head->SetPosition(head->GetPosition() + bodyAnim->TransformVector(_targetVector) * _smoothHeadPositionLerp);
    head->SetRotation(Engine::Slerp(head->GetRotation(), _targetRotation, _smoothHeadRotationLerp));
}
