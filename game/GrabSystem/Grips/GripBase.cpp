/*
 * Answers where a paw holds a pickup and how far away the grip counts as being, here from the
 * grip's own transform; derived grips override those queries. Awake finds the pickup and loads the
 * poses the other methods hand out. Grab and drop calls come from outside, change the held flag
 * and grabber reference, then notify the pickup. OnDisable runs the other way: it asks the grabber
 * to let go instead of clearing the flags itself.
 */
#include "GrabSystem/Grips/GripBase.h"

#include "GrabSystem/HandPoses/HandsPoses.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <limits>

BIRDTOWN_REGISTER_COMPONENT(GripBase)

void GripBase::GetGrabPointLeft(Engine::Vector3& position, Engine::Quaternion& rotation,
                                const Engine::Transform& /*attachPoint*/) const
{
    GetTransform().GetPositionAndRotation(position, rotation);
}

void GripBase::GetGrabPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                 const Engine::Transform& attachPoint) const
{
    GetGrabPointLeft(position, rotation, attachPoint);
}

void GripBase::GetGrabLocalPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                      const Engine::Transform& /*attachPoint*/) const
{
    // Where the grip sits on its pickup, in the pickup's local terms at its own scale (as a fixed grip answers);
    // the pickup keeps its own turn in the paw.
    rotation = Engine::Quaternions::Identity;
    // Both outputs are set before the pickup is looked up, so a grip without one answers zero and
    // identity.
    position = Engine::Vector3(0.0f);
    const Pickup* pickup = GetPickup();
    if (pickup == nullptr)
        return;
    const Engine::Transform& root = pickup->GetTransform();
    // The inverse transform divides the root's scale out and the product puts its local scale
    // back. For an unparented, unturned root at the origin with scale 2, a grip at world x = 1
    // becomes 0.5 and then 1 again.
    position = root.InverseTransformPoint(GetTransform().GetPosition()) * root.GetLocalScale();
}

float GripBase::GetDistanceSquaredLeft(const Engine::Transform& from) const
{
    // The weight divides the squared distance, so a grip 2 units away with weight 4 scores 4 / 4 =
    // 1, level with a grip of weight 1 at 1 unit. The weight has to be above zero for scores to
    // compare sensibly.
    return Engine::SqrMagnitude(from.GetPosition() - GetTransform().GetPosition()) / Weight;
}

float GripBase::GetDistanceSquaredRight(const Engine::Transform& from) const
{
    return GetDistanceSquaredLeft(from);
}

bool GripBase::GetClosestPointOnCollider(const Engine::Vector3& pointIn, Engine::Vector3& pointOut) const
{
    pointOut = pointIn;
    return false;
}

void GripBase::GrabRight(HandsGrabber* grabber)
{
    Pickup* pickup = GetPickup();
    // A refusal changes nothing and is not reported; a caller learns of it only by asking
    // IsGrabbedRight afterwards.
    if (pickup == nullptr || !pickup->IsGrabbable())
        return;
    _grabberRight = grabber;
    _isGrabbedRight = true;
    // Called last, so the pickup's handler already finds the flag and the grabber set.
    pickup->OnGrabHandler();
}

void GripBase::GrabLeft(HandsGrabber* grabber)
{
    Pickup* pickup = GetPickup();
    if (pickup == nullptr || !pickup->IsGrabbable())
        return;
    _grabberLeft = grabber;
    _isGrabbedLeft = true;
    pickup->OnGrabHandler();
}

void GripBase::DropRight()
{
    // The state is cleared before the pickup hears of it, so its drop handler sees this side as
    // free. Whether the side was held is not checked: each call notifies the pickup.
    _grabberRight = nullptr;
    _isGrabbedRight = false;
    if (Pickup* pickup = GetPickup())
        pickup->OnDropHandler();
}

void GripBase::DropLeft()
{
    _grabberLeft = nullptr;
    _isGrabbedLeft = false;
    if (Pickup* pickup = GetPickup())
        pickup->OnDropHandler();
}

HandType GripBase::GetHandType() const
{
    // Left is tested first, so a grip held by both paws reports Left.
    if (_isGrabbedLeft)
        return HandType::Left;
    return _isGrabbedRight ? HandType::Right : HandType::None;
}

Engine::JointDrive GripBase::Drive(float spring, float damper, bool linear) const
{
    Engine::JointDrive drive;
    drive.positionSpring = spring * (linear ? LinearSpringMultiplier : AngularSpringMultiplier);
    drive.positionDamper = damper * (linear ? LinearDamperMultiplier : AngularDamperMultiplier);
    // With the largest float as the force cap, the scaled spring and damper alone shape the pull:
    // a linear spring of 3000 with a multiplier of 0.5 gives 1500.
    drive.maximumForce = std::numeric_limits<float>::max();
    drive.useAcceleration = false;
    return drive;
}

void GripBase::Awake()
{
    // A pickup set earlier, by the scene or through SetPickup, is kept.
    if (_pickup.Get() == nullptr)
        _pickup = GetComponentInParent<Pickup>(true);
    // A pose without a path is not loaded and its pointer stays null, which users of GrabPose and
    // TrigPose have to expect.
    if (!_grabPose.Empty())
        _grabPoses = HandsPoses::Load(GetRuntime().Assets(), _grabPose.Path);
    if (!_trigPose.Empty())
        _trigPoses = HandsPoses::Load(GetRuntime().Assets(), _trigPose.Path);
}

void GripBase::OnDisable()
{
    // A grip switched off while held is let go, with both drop events, and stays grabbable.
    HandsGrabber* grabber = _grabberRight.Get();
    // The grabber is called only while its own object is active in the hierarchy.
    if (_isGrabbedRight && grabber != nullptr && grabber->GetGameObject().ActiveInHierarchy())
        grabber->Drop(true, true);
}

void GripBase::Serialize(Engine::Archive& archive)
{
    // The strings name the stored fields and some differ from the members, as pickup does from
    // _pickup; renaming a member must leave its string alone.
    archive.Field("_grabPose", _grabPose);
    archive.Field("_trigPose", _trigPose);
    archive.Field("pickup", _pickup);
    archive.Field("RetargetGripInFly", RetargetGripInFly);
    archive.Field("RetargetGrip", RetargetGrip);
    archive.Field("_isFakeGrip", _isFakeGrip);
    archive.Field("_isSelfPivot", _isSelfPivot);
    archive.Field("_twoHandsGrabInFlight", _twoHandsGrabInFlight);
    archive.Field("separateJointAxes", _separateJointAxes);
    archive.Field("_linearSpring", _linearSpring);
    archive.Field("_linearDamper", _linearDamper);
    archive.Field("_angularSpring", _angularSpring);
    archive.Field("_angularDamper", _angularDamper);
    archive.Field("_linearSpringX", _linearSpringX);
    archive.Field("_linearDamperX", _linearDamperX);
    archive.Field("_linearSpringY", _linearSpringY);
    archive.Field("_linearDamperY", _linearDamperY);
    archive.Field("_linearSpringZ", _linearSpringZ);
    archive.Field("_linearDamperZ", _linearDamperZ);
    archive.Field("RegrabAllowed", RegrabAllowed);
    archive.Field("Weight", Weight);
}
