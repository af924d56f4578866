#pragma once
// A place on a pickup where a paw holds it: the base of the grip shapes, with the joint drive values, the held
// and attracted flags and the grab and release events. As a component of its own it is a fixed grip at its own
// transform. The pickup gathers the grips among its children; the attractor and the grabber ask for the grab
// point and mark the grip held. Main thread only.

#include "GrabSystem/HandType.h"
#include "GrabSystem/Pickup.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/JointTypes.h"
#include "engine/serialization/Archive.h"

#include <memory>

class HandsGrabber;
class HandsPoses;

class GripBase : public Engine::Behaviour
{
public:
    // Where the left or right paw holds the grip when its attach point is `attachPoint` (world terms).
    virtual void GetGrabPointLeft(Engine::Vector3& position, Engine::Quaternion& rotation,
                                  const Engine::Transform& attachPoint) const;
    virtual void GetGrabPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                   const Engine::Transform& attachPoint) const;
    // The grab point in the pickup's local terms, used to place a held pickup under the paw.
    virtual void GetGrabLocalPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                        const Engine::Transform& attachPoint) const;
    // The selection distance from a paw point.
    virtual float GetDistanceSquaredLeft(const Engine::Transform& from) const;
    virtual float GetDistanceSquaredRight(const Engine::Transform& from) const;
    // The grip's surface point nearest to pointIn; false (pointOut = pointIn) for a grip without a surface.
    virtual bool GetClosestPointOnCollider(const Engine::Vector3& pointIn, Engine::Vector3& pointOut) const;

    Pickup* GetPickup() const { return _pickup.Get(); }
    void SetPickup(Pickup* pickup) { _pickup = pickup; }

    // Flag bookkeeping only; moving and parenting is the grabber's work. Refused while the pickup is not grabbable.
    void GrabRight(HandsGrabber* grabber);
    void GrabLeft(HandsGrabber* grabber);
    void DropRight();
    void DropLeft();
    void OnBeginGrab(bool left) { OnGrabStarted.Invoke(this, left); }
    void OnEndGrab(bool left) { OnGrab.Invoke(this, left); }
    void OnEndUngrab(bool left) { OnUngrab.Invoke(this, left); }

    bool IsGrabbedLeft() const { return _isGrabbedLeft; }
    bool IsGrabbedRight() const { return _isGrabbedRight; }
    bool IsGrabbed() const { return _isGrabbedLeft || _isGrabbedRight; }
    bool IsAttracted() const { return IsAttractedLeft || IsAttractedRight; }
    HandType GetHandType() const;
    HandsGrabber* GrabberRight() const { return _grabberRight.Get(); }
    HandsGrabber* GrabberLeft() const { return _grabberLeft.Get(); }

    // The paw's pose while holding the grip, and a second pose; null when the scene names none.
    const HandsPoses* GrabPose() const { return _grabPoses.get(); }
    const HandsPoses* TrigPose() const { return _trigPoses.get(); }

    bool IsFakeGrip() const { return _isFakeGrip; }
    bool IsSelfPivot() const { return _isSelfPivot; }
    bool TwoHandsGrabInFlight() const { return _twoHandsGrabInFlight; }
    bool SeparateJointAxes() const { return _separateJointAxes; }

    // The joint drives from the spring and damper values times their multipliers.
    Engine::JointDrive DriveLinear() const { return Drive(_linearSpring, _linearDamper, true); }
    Engine::JointDrive DriveAngular() const { return Drive(_angularSpring, _angularDamper, false); }
    Engine::JointDrive DriveLinearX() const { return Drive(_linearSpringX, _linearDamperX, true); }
    Engine::JointDrive DriveLinearY() const { return Drive(_linearSpringY, _linearDamperY, true); }
    Engine::JointDrive DriveLinearZ() const { return Drive(_linearSpringZ, _linearDamperZ, true); }

    // A grip without a pickup set takes the first one among its parents (its own object included).
    void Awake() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Event<GripBase*, bool> OnGrabStarted;
    Engine::Event<GripBase*, bool> OnGrab;
    Engine::Event<GripBase*, bool> OnUngrab;

    // While flying, the paw holds the pickup at RetargetGrip instead.
    bool RetargetGripInFly = false;
    Engine::Ref<GripBase> RetargetGrip;
    bool IsAttractedLeft = false;
    bool IsAttractedRight = false;
    float LinearSpringMultiplier = 1.0f;
    float LinearDamperMultiplier = 1.0f;
    float AngularSpringMultiplier = 1.0f;
    float AngularDamperMultiplier = 1.0f;
    // The grip detector may hover it while the other paw holds it.
    bool RegrabAllowed = true;
    // Divides the selection distance: a heavier grip wins from farther away.
    float Weight = 1.0f;

protected:
    Engine::JointDrive Drive(float spring, float damper, bool linear) const;

    bool _isFakeGrip = false;
    bool _isSelfPivot = false;
    bool _twoHandsGrabInFlight = false;
    bool _separateJointAxes = false;
    float _linearSpring = 3000.0f, _linearDamper = 15.0f, _angularSpring = 300.0f, _angularDamper = 5.0f;
    float _linearSpringX = 3000.0f, _linearDamperX = 15.0f;
    float _linearSpringY = 3000.0f, _linearDamperY = 15.0f;
    float _linearSpringZ = 3000.0f, _linearDamperZ = 15.0f;

private:
    Engine::AssetPath _grabPose;
    Engine::AssetPath _trigPose;
    std::shared_ptr<const HandsPoses> _grabPoses;
    std::shared_ptr<const HandsPoses> _trigPoses;
    Engine::Ref<Pickup> _pickup;
    Engine::Ref<HandsGrabber> _grabberLeft;
    Engine::Ref<HandsGrabber> _grabberRight;
    bool _isGrabbedLeft = false;
    bool _isGrabbedRight = false;
};
