// What an Animator's evaluation hands on after sampling: the pose written to bones, blend shapes
// and curve-driven parameters, root motion, the IK pass (receivers' OnAnimatorIK, then look-at and
// limb goals) and clip events, and the receivers of those callbacks. Main thread (EndEvaluate).

#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/animation/IAnimatorIKReceiver.h"
#include "engine/animation/IAnimatorMoveReceiver.h"
#include "engine/animation/internal/AnimatorData.h"
#include "engine/animation/internal/AnimatorInternal.h"
#include "engine/animation/internal/TwoBoneIKSolver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <algorithm>

namespace Engine
{

using namespace AnimatorInternal;

// Rebuilds the three receiver lists from the object's components. The lists keep component order,
// so callbacks run in that order, and one component can sit in more than one list.
void Animator::RefreshReceivers()
{
    AnimatorData& d = *_data;
    // Looked for again only when the object's components changed.
    const auto& components = GetGameObject().Components();
    size_t signature = components.size();
    for (const auto& component : components)
        signature = signature * 31u + reinterpret_cast<uintptr_t>(component.get());
    if (signature == d.receiverSignature)
        return;
    d.receiverSignature = signature;
    d.moveReceivers.clear();
    d.ikReceivers.clear();
    d.eventReceivers.clear();
    for (const auto& component : components)
    {
        if (auto* move = dynamic_cast<IAnimatorMoveReceiver*>(component.get()))
            d.moveReceivers.push_back({component.get(), move});
        if (auto* ik = dynamic_cast<IAnimatorIKReceiver*>(component.get()))
            d.ikReceivers.push_back({component.get(), ik});
        if (auto* events = dynamic_cast<IAnimationEventReceiver*>(component.get()))
            d.eventReceivers.push_back({component.get(), events});
    }
}

// Copies d.result, as PoseSampler::Sample left it, to where each channel points. `offset` finds a
// channel's floats in the shared array, and `kind` says how many are read and what `index` refers
// to.
void Animator::WritePose()
{
    AnimatorData& d = *_data;
    for (const AnimatorChannel& channel : d.channels)
    {
        const float* v = d.result.data() + channel.offset;
        switch (channel.kind)
        {
        // Unchanged values are not written, so still bones do not mark their subtrees dirty.
        case ChannelKind::Position:
            if (Vector3 p(v[0], v[1], v[2]); channel.transform->GetLocalPosition() != p)
                channel.transform->SetLocalPosition(p);
            break;
        case ChannelKind::Rotation:
            if (Quaternion q = ReadQuaternion(v); channel.transform->GetLocalRotation() != q)
                channel.transform->SetLocalRotation(q);
            break;
        case ChannelKind::Scale:
            if (Vector3 scale(v[0], v[1], v[2]); channel.transform->GetLocalScale() != scale)
                channel.transform->SetLocalScale(scale);
            break;
        case ChannelKind::BlendShape:
            channel.renderer->SetBlendShapeWeight(channel.index, v[0]);
            break;
        // A curve can drive a parameter: the value lands in the array that conditions, speeds and
        // blend trees read, so the next evaluation sees it.
        case ChannelKind::Float:
            d.parameters[static_cast<size_t>(channel.index)].floatValue = v[0];
            break;
        // The root channels hold a step since the last evaluation, not a pose, and ApplyRootMotion
        // uses them.
        case ChannelKind::RootPosition:
        case ChannelKind::RootRotation:
            break;
        }
    }
}

// Turns the step in the root channels into world-space deltas, a target position and rotation, and
// velocities, then hands over to the move receivers or, without any, to the built-in movement.
// Everything is stored before the receivers run, so OnAnimatorMove finds this evaluation's values.
void Animator::ApplyRootMotion(float deltaTime)
{
    AnimatorData& d = *_data;
    Transform& self = GetTransform();
    Vector3 localMove(0.0f);
    Quaternion localTurn = Quaternions::Identity;
    if (d.rootPositionChannel >= 0)
    {
        const float* v = d.result.data() + d.channels[static_cast<size_t>(d.rootPositionChannel)].offset;
        localMove = Vector3(v[0], v[1], v[2]);
    }
    if (d.rootRotationChannel >= 0)
        localTurn = NormalizeQuaternion(
            ReadQuaternion(d.result.data() + d.channels[static_cast<size_t>(d.rootRotationChannel)].offset));
    Quaternion rotation = self.GetRotation();
    _deltaPosition = self.TransformVector(localMove);
    // A local turn L under rotation R is R * L * Inverse(R) in world space. Multiplied onto R from
    // the left it gives R * L, the same as _rootRotation.
    _deltaRotation = NormalizeQuaternion(rotation * localTurn * Inverse(rotation));
    _rootPosition = self.GetPosition() + _deltaPosition;
    _rootRotation = NormalizeQuaternion(rotation * localTurn);
    // At zero deltaTime the division is skipped and the velocities of the last real step stay.
    if (deltaTime > 0.0f)
    {
        _velocity = _deltaPosition / deltaTime;
        float angle = 0.0f;
        Vector3 axis(0.0f);
        ToAngleAxis(_deltaRotation, angle, axis);
        // A turn of 350 degrees becomes -10, so the angular velocity follows the short way round.
        if (angle > 180.0f)
            angle -= 360.0f;
        // Radians per second about the axis: a 90 degree turn over 0.5 s gives about 3.14.
        _angularVelocity = axis * (angle * Mathf::Deg2Rad / deltaTime);
    }
    // As soon as one move receiver is listed, moving the object is left to the receivers: the
    // built-in step is not applied, even if applyRootMotion is set or a receiver throws.
    if (!d.moveReceivers.empty())
    {
        for (auto& receiver : d.moveReceivers)
        {
            if (!receiver.component)
                continue;
            try
            {
                receiver.target->OnAnimatorMove();
            }
            catch (const std::exception& e)
            {
                Log::Error("[Animator] '{}': OnAnimatorMove failed: {}", GetGameObject().GetName(), e.what());
            }
        }
        return;
    }
    if (applyRootMotion)
        ApplyBuiltinRootMotion();
}

// Moves the object to _rootPosition and _rootRotation, which ApplyRootMotion must have set first.
// An enabled Rigidbody is moved through its own calls and the method returns, so the transform is
// not written here as well.
void Animator::ApplyBuiltinRootMotion()
{
    if (auto* body = GetGameObject().GetComponent<Rigidbody>(); body != nullptr && body->IsActiveAndEnabled())
    {
        body->MovePosition(_rootPosition);
        body->MoveRotation(_rootRotation);
        return;
    }
    GetTransform().SetPositionAndRotation(_rootPosition, _rootRotation);
}

// Sends the events PoseSampler collected to each receiver, in collection order. The list is not
// emptied here; the next Sample clears it, so a second call before that would send them again.
void Animator::DispatchEvents()
{
    AnimatorData& d = *_data;
    if (d.events.empty() || d.eventReceivers.empty())
        return;
    // A receiver may change the controller (and so these lists): stop at the first rebind.
    const uint64_t bound = d.bindCount;
    for (size_t i = 0; i < d.events.size() && d.bindCount == bound; ++i)
    {
        const PendingEvent& pending = d.events[i];
        // A copy, so the clip's own event stays unchanged when clip and weight are filled in, and
        // so that `e` is still valid for the log line if the receiver caused a rebind.
        AnimationEvent e = *pending.event;
        e.clip = pending.clip;
        e.weight = pending.weight;
        for (size_t r = 0; r < d.eventReceivers.size() && d.bindCount == bound; ++r)
        {
            auto& receiver = d.eventReceivers[r];
            if (!receiver.component)
                continue;
            try
            {
                receiver.target->OnAnimationEvent(e);
            }
            catch (const std::exception& ex)
            {
                Log::Error("[Animator] '{}': event '{}' failed: {}", GetGameObject().GetName(), e.functionName,
                           ex.what());
            }
        }
    }
}

// The IK pass: each layer that asks for one calls the receivers' OnAnimatorIK, then the goals they
// set are solved.
void Animator::RunIKPass()
{
    AnimatorData& d = *_data;
    const auto& layers = _controller->Controller()->Layers();
    for (size_t l = 0; l < layers.size(); ++l)
    {
        if (!layers[l].ikPass)
            continue;
        for (auto& receiver : d.ikReceivers)
        {
            if (!receiver.component)
                continue;
            try
            {
                receiver.target->OnAnimatorIK(static_cast<int>(l));
            }
            catch (const std::exception& e)
            {
                Log::Error("[Animator] '{}': OnAnimatorIK failed: {}", GetGameObject().GetName(), e.what());
            }
        }
    }
    // Runs once, after all layers, so the solve uses the goals as the last callback left them. It
    // also runs when no layer asks for a pass.
    RunIK();
}

void Animator::RunIK()
{
    // Each row is root, middle and tip of a limb. Row g belongs to _ikGoals[g], so the order must
    // match the goal order: left foot, right foot, left hand, right hand.
    static constexpr HumanBodyBones Chains[4][3] = {
        {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
        {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
        {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
        {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
    };
    // Look-at first: the limbs then reach from the turned body.
    if (_lookAt.weight > 0.0f)
    {
        Transform* head = GetBoneTransform(HumanBodyBones::Head);
        if (head != nullptr)
        {
            const HumanBodyBones body[] = {HumanBodyBones::Spine, HumanBodyBones::Chest, HumanBodyBones::UpperChest};
            // The body's share is split over the bones that exist: with weight 1, bodyWeight 0.6
            // and no UpperChest, Spine and Chest get 0.3 each.
            int bodyCount = 0;
            for (HumanBodyBones b : body)
                bodyCount += GetBoneTransform(b) != nullptr ? 1 : 0;
            // clampWeight 0 allows 180 degrees, 0.5 allows 90, and 1 allows no turn.
            float maxAngle = (1.0f - _lookAt.clampWeight) * 180.0f;
            // Turns `bone` by `share` of the angle between where `eye` looks and the target.
            auto turnToward = [&](Transform& bone, const Transform& eye, const Vector3& localForward, float share)
            {
                // Read again on each call, so each step works on the angle still left after the
                // bones turned before it.
                Vector3 forward = eye.GetRotation() * localForward;
                Vector3 toTarget = _lookAt.position - eye.GetPosition();
                if (SqrMagnitude(toTarget) < 1e-10f || share <= 0.0f)
                    return;
                Quaternion full = FromToRotation(forward, toTarget);
                float angle = 0.0f;
                Vector3 axis;
                ToAngleAxis(full, angle, axis);
                if (angle > 180.0f)
                    angle -= 360.0f;
                // Clamped before the share is taken: 120 degrees with a limit of 90 and a share of
                // 0.5 turns the bone by 45.
                angle = std::clamp(angle, -maxAngle, maxAngle) * share;
                bone.SetRotation(AngleAxis(angle, axis) * bone.GetRotation());
            };
            if (bodyCount > 0 && _lookAt.bodyWeight > 0.0f)
                for (HumanBodyBones b : body)
                    if (Transform* t = GetBoneTransform(b))
                        turnToward(*t, *head, _data->headLocalForward,
                                   _lookAt.weight * _lookAt.bodyWeight / static_cast<float>(bodyCount));
            turnToward(*head, *head, _data->headLocalForward, _lookAt.weight * _lookAt.headWeight);
            for (int e = 0; e < 2; ++e)
                if (Transform* eye = GetBoneTransform(e == 0 ? HumanBodyBones::LeftEye : HumanBodyBones::RightEye))
                    turnToward(*eye, *eye, _data->eyeLocalForward[e], _lookAt.weight * _lookAt.eyesWeight);
        }
    }
    for (int g = 0; g < 4; ++g)
    {
        const IKGoalState& goal = _ikGoals[g];
        if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f)
            continue;
        Transform* root = GetBoneTransform(Chains[g][0]);
        Transform* mid = GetBoneTransform(Chains[g][1]);
        Transform* tip = GetBoneTransform(Chains[g][2]);
        if (root == nullptr || mid == nullptr || tip == nullptr)
            continue;
        TwoBoneIKSolver::Solve(*root, *mid, *tip, goal.position, goal.rotation, goal.positionWeight,
                               goal.rotationWeight, goal.hint, goal.hintWeight);
    }
}

} // namespace Engine
