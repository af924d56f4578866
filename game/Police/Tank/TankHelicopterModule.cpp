/*
 * Hangs a tank from the helicopter by a spring joint made at run time and redraws the rope once a
 * frame. AttachTank and DeattachTank both drop the old joint through DestroyJoint. _joint is the
 * state they share with LateUpdate, which reads it to choose between following the tank and
 * reeling in. Construct has to run before AttachTank, which does nothing without the helicopter's
 * body.
 */
#include "Police/Tank/TankHelicopterModule.h"

#include "Police/Drones/DroneReferences.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(TankHelicopterModule)

void TankHelicopterModule::Construct(DroneReferences& droneReferences)
{
    _droneReferences = &droneReferences;
}

void TankHelicopterModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_lineRenderer", _lineRenderer);
    archive.Field("_connectionPoint", _connectionPoint);
}

void TankHelicopterModule::OnDestroy()
{
    DestroyJoint();
}

void TankHelicopterModule::AttachTank(Engine::Rigidbody& tankBody)
{
    Engine::Rigidbody* helicopterBody = _droneReferences != nullptr ? _droneReferences->Rigidbody() : nullptr;
    if (helicopterBody == nullptr)
        return;
    // Done only after the body check, so a call that cannot attach leaves a tank that is already
    // hanging in place.
    DestroyJoint();
    auto* joint = tankBody.GetGameObject().AddComponent<Engine::SpringJoint>();
    joint->SetConnectedBody(helicopterBody);
    joint->SetAnchor(Engine::Vector3(0.0f, 4.0f, 0.0f));
    // Turned off so that the connected anchor set by hand below is the one used.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor(Engine::Vector3(0.0f, 2.0f, 1.0f));
    joint->spring = 1000.0f;
    joint->damper = 100.0f;
    // Equal limits leave no slack: the spring works against any distance other than 5.
    joint->minDistance = 5.0f;
    joint->maxDistance = 5.0f;
    // The tank is a hundred times the helicopter's mass: scaled, it hangs on the rope without pulling it down.
    joint->SetMassScale(100.0f);
    _joint = joint;
}

void TankHelicopterModule::DeattachTank()
{
    // Keeps OnEnd to one raise per release: a second call finds the reference empty.
    if (_joint.Get() == nullptr)
        return;
    DestroyJoint();
    OnEnd.Invoke();
}

void TankHelicopterModule::DestroyJoint()
{
    Engine::SpringJoint* joint = _joint.Get();
    // Emptied before the destroy, so IsCarrying is already false when the listeners of OnEnd run.
    _joint.Reset();
    if (joint == nullptr)
        return;
    // Disabled at once, so the rope stops pulling in the steps left before the deferred destroy.
    joint->SetEnabled(false);
    Engine::Object::Destroy(joint);
}

void TankHelicopterModule::LateUpdate()
{
    const Engine::Transform* connection = _connectionPoint.Get();
    if (connection == nullptr)
        return;
    _point[0] = connection->GetPosition();
    // The joint was added to the tank's own object, so its transform places the rope's end on the
    // tank, one unit up in local space.
    if (const Engine::SpringJoint* joint = _joint.Get())
        _point[1] = joint->GetTransform().TransformPoint(Engine::Vector3(0.0f, 1.0f, 0.0f));
    else
    {
        // Share of the remaining gap closed this frame. At 0.02 s it is 0.2, so an end 5 units
        // away comes 1 unit closer; from 0.1 s on the clamp gives 1, which closes the gap without
        // overshooting.
        const float t = Engine::Mathf::Clamp(10.0f * GetWorld().GetTime().DeltaTime(), 0.0f, 1.0f);
        _point[1] = _point[1] + (_point[0] - _point[1]) * t;
    }
    if (Engine::LineRenderer* line = _lineRenderer.Get())
        line->SetPositions({_point[0], _point[1]});
}
