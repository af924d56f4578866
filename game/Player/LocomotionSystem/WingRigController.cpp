/*
 * Poses both wings late in the frame, from the camera target, the ground and flight targets and
 * the boost amount. Start records the rest poses that later blends return to. LateUpdate first
 * moves the root, then advances the ground-to-flight blend (0 is ground, 1 is flight), shifts the
 * arm containers, aims the forearms and turns the hands last. The order matters, because each step
 * reads transforms that earlier ones may have moved.
 */
#include "Player/LocomotionSystem/WingRigController.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(WingRigController)

void WingRigController::Serialize(Engine::Archive& archive)
{
    archive.Field("CameraTarget", CameraTarget);
    archive.Field("_followSpeed", _followSpeed);
    archive.Field("_handSmoothness", _handSmoothness);
    archive.Field("_groundFlyLerpChangeSpeed", _groundFlyLerpChangeSpeed);
    archive.Field("GroundFlyLerp", GroundFlyLerp);
    archive.Field("BoostValue", BoostValue);
    archive.Field("_forearmMinMaxAngles", _forearmMinMaxAngles);
    archive.Field("_leftForearm", _leftForearm);
    archive.Field("_leftShoulder", _leftShoulder);
    archive.Field("_leftHand", _leftHand);
    archive.Field("_leftFlyTarget", _leftFlyTarget);
    archive.Field("_leftHandGroundTarget", _leftHandGroundTarget);
    archive.Field("_leftArmContainer", _leftArmContainer);
    archive.Field("_leftArmGroundTarget", _leftArmGroundTarget);
    archive.Field("_leftHandBoostTarget", _leftHandBoostTarget);
    archive.Field("_rightForearm", _rightForearm);
    archive.Field("_rightShoulder", _rightShoulder);
    archive.Field("_rightHand", _rightHand);
    archive.Field("_rightFlyTarget", _rightFlyTarget);
    archive.Field("_rightHandGroundTarget", _rightHandGroundTarget);
    archive.Field("_rightArmContainer", _rightArmContainer);
    archive.Field("_rightArmGroundTarget", _rightArmGroundTarget);
    archive.Field("_rightHandBoostTarget", _rightHandBoostTarget);
    Engine::CurveField(archive, "_boostResampleCurve", _boostResampleCurve);
}

// LateUpdate uses these pointers without further checks, so one missing transform has to fail the
// whole wing.
bool WingRigController::Wing::Valid() const
{
    return Forearm != nullptr && Shoulder != nullptr && Hand != nullptr && FlyTarget != nullptr &&
           HandGroundTarget != nullptr && ArmContainer != nullptr && ArmGroundTarget != nullptr &&
           HandBoostTarget != nullptr;
}

// Resolved anew on each call, so raw pointers are not kept from frame to frame.
WingRigController::Wing WingRigController::Left() const
{
    return {_leftForearm.Get(),         _leftShoulder.Get(),         _leftHand.Get(),
            _leftFlyTarget.Get(),       _leftHandGroundTarget.Get(), _leftArmContainer.Get(),
            _leftArmGroundTarget.Get(), _leftHandBoostTarget.Get()};
}

WingRigController::Wing WingRigController::Right() const
{
    return {_rightForearm.Get(),         _rightShoulder.Get(),         _rightHand.Get(),
            _rightFlyTarget.Get(),       _rightHandGroundTarget.Get(), _rightArmContainer.Get(),
            _rightArmGroundTarget.Get(), _rightHandBoostTarget.Get()};
}

// Limits the angle between dir and reference, in degrees. With limits of 5 and 60, a direction 80
// degrees off is brought back to 60 on the same side, one 30 degrees off passes unchanged, and one
// 3 degrees off becomes the reference itself. A limited result takes the reference's length.
Engine::Vector3 WingRigController::ClampDirection(const Engine::Vector3& dir, const Engine::Vector2& minMax,
                                                  const Engine::Vector3& reference)
{
    const float lengths = Engine::Magnitude(dir) * Engine::Magnitude(reference);
    // A vector of almost no length counts as angle 0, which avoids dividing by zero.
    float angle = 0.0f;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    if (lengths >= 1e-15f)
        angle = std::acos(Engine::Mathf::Clamp(Engine::Dot(dir, reference) / lengths, -1.0f, 1.0f)) *
                Engine::Mathf::Rad2Deg;
    if (angle > minMax.y)
        return Engine::AngleAxis(minMax.y, Engine::Normalize(Engine::Cross(reference, dir))) * reference;
    if (angle < minMax.x)
        return reference;
    return dir;
}

// Builds a rotation whose Y axis, not its Z axis, points along direction. The forward axis comes
// from a cross product, so it is perpendicular to Y and LookRotation keeps Y exact.
Engine::Quaternion WingRigController::LookRotationY(const Engine::Vector3& direction,
                                                    const Engine::Transform& reference)
{
    const Engine::Vector3 t = Engine::Normalize(direction);
    Engine::Vector3 f = Engine::Cross(reference.Right(), t);
    // Within about 1.8 degrees of the reference's right axis the first cross product nearly
    // vanishes, so the reference's forward axis takes over.
    if (Engine::SqrMagnitude(f) < 0.001f)
        f = Engine::Cross(reference.Forward(), t);
    return Engine::LookRotation(Engine::Normalize(f), t);
}

void WingRigController::Start()
{
    if (const Engine::Transform* target = CameraTarget.Get())
        GetTransform().SetPositionAndRotation(target->GetPosition(), target->GetRotation());
    // Seeds the smoothing with the current rotations, so the hands don't swing in from an unset
    // value.
    if (const Engine::Transform* fly = _leftFlyTarget.Get())
        _lastFrameFlyTargetRotLeft = fly->GetRotation();
    if (const Engine::Transform* fly = _rightFlyTarget.Get())
        _lastFrameFlyTargetRotRight = fly->GetRotation();
    if (const Engine::Transform* hand = _leftHand.Get())
        _defaultHandRotation = hand->GetLocalRotation();
    if (const Engine::Transform* container = _leftArmContainer.Get())
        _leftArmContainerDefaultPosition = container->GetLocalPosition();
    if (const Engine::Transform* container = _rightArmContainer.Get())
        _rightArmContainerDefaultPosition = container->GetLocalPosition();
    // Starting at the goal avoids a blend on the first frame.
    _currentGroundFlyLerp = GroundFlyLerp;
}

void WingRigController::LateUpdate()
{
    const float dt = GetWorld().GetTime().DeltaTime();
    Engine::Transform& root = GetTransform();
    if (const Engine::Transform* target = CameraTarget.Get())
    {
        root.SetPosition(target->GetPosition());
        // Position is taken at once, but rotation closes half the gap per call whatever dt is: 40
        // degrees off becomes 20, then 10.
        root.SetRotation(Engine::Lerp(root.GetRotation(), target->GetRotation(), 0.5f));
    }

    // The comparison is exact: a goal of 0.99 still uses the serialized speed.
    const float rate = GroundFlyLerp == 0.0f || GroundFlyLerp == 1.0f ? EndPoseBlendSpeed : _groundFlyLerpChangeSpeed;
    _currentGroundFlyLerp = Engine::Mathf::MoveTowards(_currentGroundFlyLerp, GroundFlyLerp, rate * dt);
    // Keeps the blend weight in range even if GroundFlyLerp was set outside 0 to 1.
    const float c = Engine::Mathf::Clamp01(_currentGroundFlyLerp);

    const Wing left = Left();
    const Wing right = Right();
    // The root and the blend have already advanced here, so an incomplete rig still follows the
    // camera, but neither wing is posed.
    if (!left.Valid() || !right.Valid())
        return;

    // Both hand points are read before the containers move.
    const Engine::Vector3 leftPoint =
        Engine::Lerp(left.HandGroundTarget->GetPosition(), left.FlyTarget->GetPosition(), c);
    const Engine::Vector3 rightPoint =
        Engine::Lerp(right.HandGroundTarget->GetPosition(), right.FlyTarget->GetPosition(), c);
    left.ArmContainer->SetLocalPosition(
        Engine::Lerp(left.ArmGroundTarget->GetLocalPosition(), _leftArmContainerDefaultPosition, c));
    right.ArmContainer->SetLocalPosition(
        Engine::Lerp(right.ArmGroundTarget->GetLocalPosition(), _rightArmContainerDefaultPosition, c));

    // Capped so that at least a quarter of the aimed direction remains: a BoostValue of 1 gives
    // 0.75 and a negative one gives 0. The hand curve further down reads the uncapped value.
    const float boost = Engine::Mathf::Clamp01(std::min(BoostValue, 0.75f));
    const float follow = Engine::Mathf::Clamp01(dt * _followSpeed);
    for (const auto& [wing, point] : {std::pair{left, leftPoint}, std::pair{right, rightPoint}})
    {
        const Engine::Vector3 forward = wing.Shoulder->Forward();
        Engine::Vector3 direction = Engine::Normalize(point - wing.Shoulder->GetPosition());
        direction = ClampDirection(direction, _forearmMinMaxAngles, forward);
        // Pulling toward forward after the limit keeps the result between the limited direction
        // and forward. It is no longer of unit length, which LookRotationY corrects.
        direction = Engine::Lerp(direction, forward, boost);
        const Engine::Quaternion aim = LookRotationY(direction, root);
        wing.Forearm->SetRotation(Engine::Slerp(wing.Forearm->GetRotation(), aim, follow));
    }

    // The smoothing factor is a share per call, not per second: 0.2 closes a fifth of the gap each
    // late frame, and 1 follows at once.
    _lastFrameFlyTargetRotLeft =
        Engine::Slerp(_lastFrameFlyTargetRotLeft, left.FlyTarget->GetRotation(), _handSmoothness);
    _lastFrameFlyTargetRotRight =
        Engine::Slerp(_lastFrameFlyTargetRotRight, right.FlyTarget->GetRotation(), _handSmoothness);
    const float k = _boostResampleCurve.Evaluate(BoostValue);
    for (const auto& [wing, smoothed] :
         {std::pair{left, _lastFrameFlyTargetRotLeft}, std::pair{right, _lastFrameFlyTargetRotRight}})
    {
        const Engine::Transform* parent = wing.Hand->GetParent();
        // Read after the forearms have turned, so a hand hanging below one is converted with this
        // frame's parent rotation.
        const Engine::Quaternion parentRotation =
            parent != nullptr ? parent->GetRotation() : Engine::Quaternions::Identity;
        // Brings the smoothed world rotation into the parent's space, where the default and boost
        // rotations are also expressed.
        const Engine::Quaternion flight = Engine::Inverse(parentRotation) * smoothed;
        // Flight contributes only a quarter: a flight rotation 40 degrees from the default turns
        // the hand 10.
        const Engine::Quaternion rest = Engine::Slerp(_defaultHandRotation, flight, 0.25f);
        // A curve value of 0 leaves that rest pose, and 1 gives the boost target's pose.
        wing.Hand->SetLocalRotation(Engine::Slerp(rest, wing.HandBoostTarget->GetLocalRotation(), k));
    }
}
