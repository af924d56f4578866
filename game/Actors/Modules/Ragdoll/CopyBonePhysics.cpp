/*
 * Copies a physical bone's pose, relative to its parent, onto an animated bone. The animator's
 * update mode picks the moment: LateUpdate serves mode 0, and a routine begun in Start serves mode
 * 1 after each physics step. Both end in UpdateTransform, which does nothing unless all four
 * transforms are set.
 */
#include "Actors/Modules/Ragdoll/CopyBonePhysics.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CopyBonePhysics)

void CopyBonePhysics::Serialize(Engine::Archive& archive)
{
    archive.Field("_animBone", _animBone);
    archive.Field("_animBoneParent", _animBoneParent);
    archive.Field("_physBone", _physBone);
    archive.Field("_physBoneParent", _physBoneParent);
    archive.Field("_rotationOffset", _rotationOffset);
    archive.Field("_scale", _scale);
}

int CopyBonePhysics::UpdateMode() const
{
    return _animatorModule != nullptr ? _animatorModule->AnimatorUpdateMode() : 0;
}

void CopyBonePhysics::Start()
{
    if (UpdateMode() == 1)
        StartRoutine(AfterPhysicsSteps());
}

Engine::Routine CopyBonePhysics::AfterPhysicsSteps()
{
    Engine::WaitForFixedUpdate afterStep;
    while (true)
    {
        co_await afterStep;
        // The conditions are tested after every wait, so the loop idles while the component is
        // disabled or the mode has changed, and resumes copying later.
        if (IsActiveAndEnabled() && UpdateMode() == 1)
            UpdateTransform();
    }
}

void CopyBonePhysics::LateUpdate()
{
    if (UpdateMode() == 0)
        UpdateTransform();
}

void CopyBonePhysics::UpdateTransform()
{
    if (!_animBone || !_animBoneParent || !_physBone || !_physBoneParent)
        return;
    Engine::Vector3 p = _physBoneParent->InverseTransformPoint(_physBone->GetPosition());
    Engine::Quaternion r = Engine::Inverse(_physBoneParent->GetRotation()) * _physBone->GetRotation();
    _animBone->SetPosition(_animBoneParent->TransformPoint(p));
    // Multiplied on the right, the offset turns the bone about its own axes, after the copied
    // relative rotation.
    _animBone->SetRotation(_animBoneParent->GetRotation() * r * Engine::Euler(_rotationOffset));
    _animBone->SetLocalScale(_scale);
}

void CopyBonePhysics::UpdateForNewModel()
{
    if (_physBoneParent && _animBoneParent)
        _physBoneParent->SetPositionAndRotation(_animBoneParent->GetPosition(), _animBoneParent->GetRotation());
}
