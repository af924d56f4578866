/*
 * Weighs the joint's force against a squared limit worked out once in Awake, and passes the
 * release to the grabber that Construct supplies.
 */
#include "GrabSystem/ForceUngrip.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"

#include "engine/physics/Joint.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ForceUngrip)

void ForceUngrip::Construct(HandsGrabber* handsGrabber)
{
    _handsGrabber = handsGrabber;
}

void ForceUngrip::Awake()
{
    if (_grip.Get() == nullptr)
        _grip = GetComponent<GripBase>();
    if (_joint.Get() == nullptr)
        _joint = GetComponent<Engine::Joint>();
    _ungrabForceSqr = _ungrabForce * _ungrabForce;
}

void ForceUngrip::Update()
{
    const Engine::Joint* joint = _joint.Get();
    const GripBase* grip = _grip.Get();
    // Until Construct has run the grabber is null and no force is looked at.
    if (joint == nullptr || grip == nullptr || _handsGrabber == nullptr || !grip->IsGrabbedRight())
        return;
    // Comparing squares spares a square root; with the limit at 50 the drop comes once the squared
    // force reaches 2500, equality included.
    if (Engine::SqrMagnitude(joint->GetCurrentForce()) >= _ungrabForceSqr)
        _handsGrabber->Drop(true, true);
}

void ForceUngrip::Serialize(Engine::Archive& archive)
{
    archive.Field("_grip", _grip);
    archive.Field("_joint", _joint);
    archive.Field("_ungrabForce", _ungrabForce);
}
