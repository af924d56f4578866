/*
 * Keeps an animated skeleton and a physical one in step, each bone pairing the transform the
 * animator poses with a body, joint and colliders. Tick notes the pose before animation, a mix
 * turns the animated pose into joint targets, FixedTick drives the bodies towards them, and
 * LateTick shows the bodies' pose on the model. The mix runs in LateTick in update mode 0 and
 * after each physics step in mode 1. States hold per-bone stiffness and flags, applied at once or
 * blended. While no body is active most work is skipped, and stale flags record what must be
 * caught up.
 */
#include "Actors/BlendollMixer/BlendollMixer.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifeTable.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using Engine::Quaternion;
using Engine::Vector3;

BIRDTOWN_REGISTER_COMPONENT(BlendollMixer)

namespace
{
// The animator left a bone where it was: squared distance and rotation dot of the pose it showed.
constexpr float StillDistanceSqr = 9.99999944e-11f;
// The dot of two unit rotations is the cosine of half the angle between them, so this lets about
// 0.16 degrees pass as still; the distance limit, a square, comes to about 0.00001 units.
constexpr float StillDot = 0.999999f;
} // namespace

bool BlendollMixer::Bone::IsKinematic() const
{
    return rigidbody && rigidbody->IsKinematic();
}

// A body let go from kinematic takes over the velocities UpdateJoints last kept for it, so a limb
// moved by animation flies on instead of stopping dead. They are set after the switch, once the
// body is dynamic.
void BlendollMixer::Bone::SetIsKinematic(bool kinematic)
{
    if (!rigidbody)
        return;
    rigidbody->SetIsKinematic(kinematic);
    if (!kinematic)
    {
        rigidbody->SetVelocity(kinVelocity);
        rigidbody->SetAngularVelocity(kinAngularVelocity);
    }
}

bool BlendollMixer::Bone::AngularLimits() const
{
    return joint && !IsRoot() && joint->GetMotion(3) == Engine::ConfigurableJointMotion::Limited;
}

// Switches the three angular axes together, between Limited and Free. The root and bones without a
// joint are left as they are.
void BlendollMixer::Bone::SetAngularLimits(bool limited)
{
    if (!joint || IsRoot())
        return;
    auto motion = limited ? Engine::ConfigurableJointMotion::Limited : Engine::ConfigurableJointMotion::Free;
    joint->SetAngularXMotion(motion);
    joint->SetAngularYMotion(motion);
    joint->SetAngularZMotion(motion);
}

// Bakes spring, damper, multiplier, accuracy and mass into the joint's drive. Spring 100,
// multiplier 1, accuracy 0.5 and mass 2 give 100 * 1 * 0.5 * 2 = 100. The accuracy is stored
// before the early return, so the root keeps its value too. Changing rotationDriveSpring or
// rotationDriveDamper has no effect on the joint until this runs again.
void BlendollMixer::Bone::SetRotationAccuracy(float accuracy)
{
    rotationAccuracy = accuracy;
    if (IsRoot() || !joint)
        return;
    float mass = rigidbody ? rigidbody->GetMass() : 1.0f;
    // Starts from the joint's present drive, so its other settings survive the write.
    Engine::JointDrive drive = joint->slerpDrive;
    drive.positionSpring = rotationDriveSpring * rotationAccuracyMultiplier * rotationAccuracy * mass;
    drive.positionDamper = rotationDriveDamper * rotationAccuracyMultiplier * rotationAccuracy * mass;
    joint->slerpDrive = drive;
}

void BlendollMixer::Bone::SetAccuracyMultiplier(float positionMultiplier, float rotationMultiplier)
{
    positionAccuracyMultiplier = positionMultiplier;
    rotationAccuracyMultiplier = rotationMultiplier;
    // UpdateJoints reads the position multiplier afresh each step, but the rotation multiplier
    // lives in the joint's drive, which has to be computed again.
    SetRotationAccuracy(rotationAccuracy);
}

// Stores the set-up and the drive values. Poses and velocities of the running simulation are left
// out; Awake and Start fill the starting poses from the transforms and bodies.
void BlendollMixer::Bone::Serialize(Engine::Archive& archive)
{
    archive.Field("name", name);
    archive.Field("parentID", parentID);
    archive.Field("childIDs", childIDs);
    archive.Field("animTransform", animTransform);
    archive.Field("physTransform", physTransform);
    archive.Field("rigidbody", rigidbody);
    archive.Field("joint", joint);
    archive.Field("collider", collider);
    archive.Field("colliders", colliders);
    archive.Field("rotOffset", rotOffset);
    archive.Field("physStartLocalRotation", physStartLocalRotation);
    archive.Field("animRotation", animRotation);
    archive.Field("selfCollision", selfCollision);
    archive.Field("onlyAnimation", onlyAnimation);
    archive.Field("positionDriveSpring", positionDriveSpring);
    archive.Field("positionDriveDamper", positionDriveDamper);
    archive.Field("positionAccuracy", positionAccuracy);
    archive.Field("rotationDriveSpring", rotationDriveSpring);
    archive.Field("rotationDriveDamper", rotationDriveDamper);
    archive.Field("rotationAccuracy", rotationAccuracy);
}

// The flags and angular limits switch at once in either case. Without `changeAccuracyImmediately`
// the drive values stay as they are, for UpdateTransition to blend.
void BlendollMixer::BoneState::CopyToBone(Bone& bone, bool changeAccuracyImmediately) const
{
    bone.SetIsKinematic(isKinematic);
    bone.onlyAnimation = onlyAnimation;
    bone.selfCollision = selfCollision;
    bone.SetAngularLimits(angularLimits);
    if (!changeAccuracyImmediately)
        return;
    bone.positionDriveSpring = positionDriveSpring;
    bone.positionDriveDamper = positionDriveDamper;
    bone.rotationDriveSpring = rotationDriveSpring;
    bone.rotationDriveDamper = rotationDriveDamper;
    bone.positionAccuracy = positionAccuracy;
    // Comes after the rotation spring and damper, because it multiplies them into the joint's
    // drive.
    bone.SetRotationAccuracy(rotationAccuracy);
}

void BlendollMixer::BoneState::Serialize(Engine::Archive& archive)
{
    archive.Field("isKinematic", isKinematic);
    archive.Field("onlyAnimation", onlyAnimation);
    archive.Field("selfCollision", selfCollision);
    archive.Field("positionAccuracy", positionAccuracy);
    archive.Field("rotationAccuracy", rotationAccuracy);
    archive.Field("angularLimits", angularLimits);
    archive.Field("positionDriveSpring", positionDriveSpring);
    archive.Field("positionDriveDamper", positionDriveDamper);
    archive.Field("rotationDriveSpring", rotationDriveSpring);
    archive.Field("rotationDriveDamper", rotationDriveDamper);
}

// Applies the state with no blending. Lists of unequal length are matched by index up to the
// shorter one; bones past it keep their values.
void BlendollMixer::State::ChangeImmediately(std::vector<Bone>& bones) const
{
    for (size_t i = 0; i < bonesStates.size() && i < bones.size(); ++i)
    {
        bonesStates[i].CopyToBone(bones[i], true);
        for (Bone& other : bones)
            BlendollMixer::IgnoreCollision(bones[i], other, !bones[i].selfCollision);
    }
}

// Restarts the timer and takes the pose MixVisual gathered last as the start of the blend.
// Kinematic and collision flags change here, before the first blended frame.
void BlendollMixer::State::BeginTransition(std::vector<Bone>& bones)
{
    transitionTimer = 0.0f;
    // A change without smoothing has no transition frames to blend the drives in: they switch now.
    bool drivesNow = changeAccuracyImmediately || transitionSmooth <= 0.0f;
    for (size_t i = 0; i < bonesStates.size() && i < bones.size(); ++i)
    {
        bones[i].prevStatePos = bones[i].rbLerpPos;
        bones[i].prevStateRot = bones[i].rbLerpRot;
        bonesStates[i].CopyToBone(bones[i], drivesNow);
        for (Bone& other : bones)
            BlendollMixer::IgnoreCollision(bones[i], other, !bones[i].selfCollision);
    }
}

// Moves the model from the old state's pose towards the one MixVisual has just gathered, and
// returns true while it does so, which tells MixVisual not to write the pose itself. A
// transitionSmooth of 0 returns false before the division below.
bool BlendollMixer::State::UpdateTransition(std::vector<Bone>& bones, float deltaTime)
{
    if (transitionTimer >= transitionSmooth)
        return false;
    // The root makes the blend quick at first: 0.1 s into a transition of 0.4 s, t is sqrt(0.25) =
    // 0.5.
    float t = std::sqrt(transitionTimer / transitionSmooth);
    for (size_t i = 0; i < bones.size(); ++i)
    {
        Bone& bone = bones[i];
        // Blends from the previous frame's result, not from a fixed start: t is the share of the
        // remaining way covered in this frame. At t = 0.5 a bone 0.2 away is left 0.1 away, and
        // the next frame starts from there.
        bone.prevStatePos = bone.prevStatePos + (bone.rbLerpPos - bone.prevStatePos) * t;
        bone.prevStateRot = Engine::Slerp(bone.prevStateRot, bone.rbLerpRot, t);
        if (bone.animTransform)
            bone.animTransform->SetPositionAndRotation(bone.prevStatePos, bone.prevStateRot);
        // The drives close in on the target in the same way, each from its present value.
        // SetRotationAccuracy comes last, so the joint gets the spring and damper just blended.
        if (!changeAccuracyImmediately && i < bonesStates.size())
        {
            const BoneState& target = bonesStates[i];
            bone.positionDriveSpring = Engine::Mathf::Lerp(bone.positionDriveSpring, target.positionDriveSpring, t);
            bone.positionDriveDamper = Engine::Mathf::Lerp(bone.positionDriveDamper, target.positionDriveDamper, t);
            bone.positionAccuracy = Engine::Mathf::Lerp(bone.positionAccuracy, target.positionAccuracy, t);
            bone.rotationDriveSpring = Engine::Mathf::Lerp(bone.rotationDriveSpring, target.rotationDriveSpring, t);
            bone.rotationDriveDamper = Engine::Mathf::Lerp(bone.rotationDriveDamper, target.rotationDriveDamper, t);
            bone.SetRotationAccuracy(Engine::Mathf::Lerp(bone.rotationAccuracy, target.rotationAccuracy, t));
        }
    }
    // Advanced after use, so the first frame has t = 0 and shows the starting pose unchanged.
    transitionTimer += deltaTime;
    return true;
}

void BlendollMixer::State::Serialize(Engine::Archive& archive)
{
    archive.Field("name", name);
    archive.Field("transitionSmooth", transitionSmooth);
    archive.Field("transitionTimer", transitionTimer);
    archive.Field("bonesStates", bonesStates);
    archive.Field("changeAccuracyImmediately", changeAccuracyImmediately);
}

// Must come before OnEnable, which registers no ticks without the service. The handle is made once
// and kept, as OnDisable needs the one OnEnable registered with.
void BlendollMixer::Construct(PersistentUpdateService& persistentUpdateService)
{
    _persistentUpdateService = &persistentUpdateService;
    if (!_updateHandle)
        _updateHandle = std::make_unique<UpdateHandle>(this);
}

void BlendollMixer::Serialize(Engine::Archive& archive)
{
    archive.Field("animator", animator);
    archive.Field("animatorUpdateMode", animatorUpdateMode);
    archive.Field("calculateJointAnchors", calculateJointAnchors);
    archive.Field("collidersToIgnore", collidersToIgnore);
    archive.Field("bones", bones);
    archive.Field("states", states);
    // An index into `states`; the places that look up the current state test the range first, so
    // -1 stands for no state.
    archive.Field("currentState", currentState);
}

// A live animator's mode goes before the stored one. 0 mixes in the frame's late tick and 1 after
// the physics step; with any other value the mixer's ticks do nothing.
int BlendollMixer::AnimatorUpdateMode() const
{
    if (Engine::Animator* a = animator.Get())
        return static_cast<int>(a->GetUpdateMode());
    return animatorUpdateMode;
}

// Records the pose the bones have now as the starting pose ResetBones returns to, so it has to run
// before anything animates them. Throws when there are no bones, which lets later code such as
// ResetBones use bones[0] without asking.
void BlendollMixer::Awake()
{
    if (bones.empty())
        throw std::invalid_argument("[BlendollMixer] '" + GetGameObject().GetName() + "' has no bones");
    for (size_t i = 0; i < bones.size(); ++i)
    {
        Bone& bone = bones[i];
        if (bone.animTransform)
        {
            bone.initAnimPosition = bone.animTransform->GetPosition();
            bone.initAnimRotation = bone.animTransform->GetRotation();
            bone.initAnimLocalPosition = bone.animTransform->GetLocalPosition();
        }
        // emplace refuses a key it already holds, which is how a body shared by two bones is
        // found. The map stores indexes for FindBone, so the bones must keep their order from here
        // on.
        if (bone.rigidbody && !bonesDictionary.emplace(bone.rigidbody.Get(), i).second)
            throw std::invalid_argument("[BlendollMixer] Two bones of '" + GetGameObject().GetName() +
                                        "' share one body");
    }
    // The root is kept in local terms as well, since the actor may stand elsewhere by the time
    // ResetBones runs.
    if (bones[0].animTransform)
    {
        initRootLocalPosition = bones[0].animTransform->GetLocalPosition();
        initRootLocalRotation = bones[0].animTransform->GetLocalRotation();
    }
}

// Sets up collisions from the bones' own flags, lets the current state override them, and then
// fills the remembered poses.
void BlendollMixer::Start()
{
    for (const auto& a : collidersToIgnore)
        for (const auto& b : collidersToIgnore)
            if (a && b && a.Get() != b.Get())
                Engine::Physics::IgnoreCollision(*a, *b, true);
    for (Bone& b1 : bones)
    {
        // Each pair is set from both sides and the later bone in the list has the last word: if
        // bone 1 allows collision and bone 4 does not, the pair ends ignored.
        for (Bone& b2 : bones)
            IgnoreCollision(b1, b2, !b1.selfCollision);
        for (const auto& c : collidersToIgnore)
            if (c)
                IgnoreCollision(b1, *c, true);
    }
    // Done at once, so the first physics step already runs with the state's drives and there is no
    // transition to wait out.
    if (currentState >= 0 && currentState < static_cast<int>(states.size()))
        states[currentState].ChangeImmediately(bones);
    // Without these starting values the first UpdateJoints would measure a kinematic body's
    // velocity from a place it never was, and a transition begun before the first mix would blend
    // from there.
    for (Bone& bone : bones)
    {
        if (bone.animTransform)
        {
            bone.animPosition = bone.beforeAnimationPos = bone.prevStatePos = bone.animTransform->GetPosition();
            bone.beforeAnimationRot = bone.prevStateRot = bone.animTransform->GetRotation();
        }
        if (bone.rigidbody)
        {
            bone.rbPrevPos = bone.rbLerpPos = bone.rigidbody->GetPosition();
            bone.rbPrevRot = bone.rigidbody->GetRotation();
            // A body's rotation is the animated one times rotOffset; multiplying by the inverse on
            // the right takes the offset off again.
            bone.rbLerpRot = bone.rbPrevRot * Engine::Inverse(bone.rotOffset);
        }
    }
}

// The routine starts even without the service; the three ticks need it. The lambdas hold `this`,
// so OnDisable has to take them out again.
void BlendollMixer::OnEnable()
{
    _routine = StartRoutine(AfterPhysicsSteps());
    if (_persistentUpdateService == nullptr)
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float d) { Tick(d); }, *_updateHandle, false);
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Fixed, [this](float d) { FixedTick(d); }, *_updateHandle, false);
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Late, [this](float d) { LateTick(d); }, *_updateHandle, false);
}

// Undoes OnEnable. The routine's handle is cleared after stopping, so a second call does not stop
// it twice.
void BlendollMixer::OnDisable()
{
    if (_routine)
    {
        StopRoutine(_routine);
        _routine = {};
    }
    if (_persistentUpdateService == nullptr)
        return;
    _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
    _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Late, *_updateHandle);
}

// Waits for each physics step to end and then mixes, for mode 1. The mode is read anew each time,
// so switching the animator's mode needs no restart.
Engine::Routine BlendollMixer::AfterPhysicsSteps()
{
    Engine::WaitForFixedUpdate afterStep;
    while (true)
    {
        co_await afterStep;
        if (AnimatorUpdateMode() == 1 && IsActiveAndEnabled())
            MixAnimationForSkeleton();
    }
}

void BlendollMixer::Tick(float)
{
    if (AnimatorUpdateMode() == 0)
        UpdateBonesForSkeleton();
}

void BlendollMixer::UpdateBonesForSkeleton()
{
    // With the skeleton off, the pose before animation is compared with nothing, and once the bones have been
    // put back on their places no mix moves them off again: only a transition poses them meanwhile.
    const bool off = !SkeletonOn();
    if (off && _bonesPlacedWhileOff)
        return;
    // Set by the first pass with the skeleton off, so later passes return early. It falls back to
    // false when the skeleton is on, or when a transition in MixVisual has moved the bones.
    _bonesPlacedWhileOff = off;
    UpdateBones();
}

// In mode 1 the pose before animation is taken here rather than in Tick, since the mix that
// compares with it also follows the physics step.
void BlendollMixer::FixedTick(float)
{
    int mode = AnimatorUpdateMode();
    if (mode == 1)
        UpdateBonesForSkeleton();
    // With the skeleton off no joint is driven: every bone would be passed over.
    if ((mode == 0 || mode == 1) && SkeletonOn())
    {
        // The skeleton came back since the last mix: the joints aim at the pose the animation shows now.
        if (_targetsStale)
            MixAnimationForSkeleton();
        UpdateJoints();
    }
}

void BlendollMixer::LateTick(float delta)
{
    int mode = AnimatorUpdateMode();
    if (mode == 0)
        MixAnimationForSkeleton();
    if (mode == 0 || mode == 1)
    {
        (void)delta;
        // In mode 0 the mix above has just found out whether the skeleton is on, so its answer is
        // used again. In mode 1 that mix ran at another point of the frame, and a body may have
        // been switched since.
        MixVisual(mode == 0 ? !_targetsStale : SkeletonOn());
    }
}

void BlendollMixer::UpdateBones()
{
    for (Bone& bone : bones)
        if (bone.animTransform)
        {
            // The last mix left the physical pose on the model, and the animation keys no bone's position
            // below the root: without this a lagging physical bone would become the animated one, its joint's
            // anchor would follow it there, and the body would come apart.
            // Mostly it is still there (a far actor's physical pose is not shown): a write would only mark the
            // bone's subtree moved.
            if (!bone.IsRoot() && bone.animTransform->GetLocalPosition() != bone.initAnimLocalPosition)
                bone.animTransform->SetLocalPosition(bone.initAnimLocalPosition);
            // Read after the bone is back on its place: MixAnimation compares with this pose to
            // tell whether the animator moved the bone.
            bone.animTransform->GetPositionAndRotation(bone.beforeAnimationPos, bone.beforeAnimationRot);
        }
}

bool BlendollMixer::AnySimulated() const
{
    // Asked a few times a frame by every actor, mostly of a skeleton that stays off: the answer holds
    // while no behaviour anywhere was switched on or off and no object ended.
    const uint64_t activity = Engine::Behaviour::ActivityVersion();
    const uint64_t ended = Engine::Detail::LifeTable::EndedCount();
    if (_simulatedKnown && _simulatedActivity == activity && _simulatedEnded == ended)
        return _simulated;
    _simulated = false;
    for (const Bone& bone : bones)
        if (Simulated(bone))
        {
            _simulated = true;
            break;
        }
    _simulatedKnown = true;
    _simulatedActivity = activity;
    _simulatedEnded = ended;
    return _simulated;
}

// More than a question: when the physical bones have fallen behind, the call that finds the
// skeleton on also moves them to the animated pose.
bool BlendollMixer::SkeletonOn()
{
    if (!AnySimulated())
        return false;
    // Switched on by somebody who did not place the bones first: they take the animated pose before
    // anything else of the mixer reads them.
    if (_physicalStale)
        PlacePhysicalBones();
    return true;
}

// Puts the physical skeleton on the animated one in list order. Clearing _physicalStale first
// tells SkeletonOn that there is nothing left to catch up with.
void BlendollMixer::PlacePhysicalBones()
{
    _physicalStale = false;
    for (Bone& bone : bones)
        SetBonesTransformDirectly(bone);
}

void BlendollMixer::MixAnimationForSkeleton()
{
    // A far or hidden actor's skeleton is off: nothing reads the targets until it is back.
    _targetsStale = !SkeletonOn();
    if (!_targetsStale)
        MixAnimation();
}

// Turns the pose the animator has left into what UpdateJoints aims at: animPosition for the pull
// on the body, animLocalRotation for the joint, and withoutAnimation for bones that did not move.
// Needs UpdateBones to have stored the earlier pose.
void BlendollMixer::MixAnimation()
{
    for (Bone& bone : bones)
    {
        if (!bone.animTransform)
            continue;
        Vector3 position;
        Quaternion rotation;
        bone.animTransform->GetPositionAndRotation(position, rotation);
        bone.withoutAnimation = Engine::SqrMagnitude(position - bone.beforeAnimationPos) < StillDistanceSqr &&
                                Engine::Dot(rotation, bone.beforeAnimationRot) > StillDot;
        // The root, or a parentID past the end of the list, gives no parent; such a bone gets a
        // position target but no new local rotation.
        Bone* parent =
            bone.IsRoot() || bone.parentID >= static_cast<int>(bones.size()) ? nullptr : &bones[bone.parentID];
        if (parent != nullptr && parent->animTransform)
        {
            Vector3 parentPosition;
            Quaternion parentRotation;
            parent->animTransform->GetPositionAndRotation(parentPosition, parentRotation);
            Quaternion parentPhys = parentRotation * parent->rotOffset;
            if (calculateJointAnchors && !bone.withoutAnimation && bone.joint)
            {
                // Puts the bone's animated place into the parent's physical frame, with a scale of
                // 1 so the anchor is in world units. A parent at (0, 1, 0) without rotation and a
                // bone at (0, 1.4, 0) give the anchor (0, 0.4, 0).
                Engine::Matrix4x4 m = Engine::TRS(parentPosition, parentPhys, Vector3(1.0f));
                bone.joint->SetConnectedAnchor(Engine::MultiplyPoint(Engine::InverseMatrix(m), position));
            }
            // The rotation between the two physical bones if both stood in the animated pose. With
            // no offsets, a parent turned 30 degrees and a bone turned 50 about the same axis give
            // 20.
            bone.animLocalRotation = Engine::Inverse(parentPhys) * (rotation * bone.rotOffset);
        }
        bone.animPosition = position;
        // Such a bone is moved by animation alone, so it is placed right here; UpdateJoints then
        // works out its velocity from the distance moved.
        if (bone.IsKinematic() && bone.onlyAnimation)
        {
            bone.animRotation = rotation;
            SetBonesTransformDirectly(bone);
        }
    }
}

// Puts the physical bone, and its body where that sits on another object, on the animated bone.
// The version test is what keeps repeated calls on a resting bone cheap.
void BlendollMixer::SetBonesTransformDirectly(Bone& bone)
{
    if (!bone.animTransform)
        return;
    Engine::Transform* phys = bone.physTransform.Get();
    Engine::Rigidbody* body = bone.rigidbody.Get();
    // A body's pose is its transform's: when the body sits on the physical bone, placing the bone places it.
    const bool bodyOnBone = body == nullptr || &body->GetTransform() == phys;
    // Neither the animated bone nor the physical one (nor anything above them) has moved since the last
    // placing: it would write the same local values again, and mark the bone and its subtree moved.
    if (phys != nullptr && bodyOnBone && bone.animTransform->Version() == bone.placedAnimVersion &&
        phys->Version() == bone.placedPhysVersion)
        return;
    Vector3 p;
    Quaternion r;
    bone.animTransform->GetPositionAndRotation(p, r);
    // From animated to physical rotation; MixVisual goes the other way with the inverse.
    r = r * bone.rotOffset;
    if (phys != nullptr)
    {
        const uint64_t animVersion = bone.animTransform->Version();
        phys->SetPositionAndRotation(p, r);
        // An animated bone that hangs below its physical one moved with it: the next placing differs.
        bone.placedAnimVersion = bone.animTransform->Version() == animVersion ? animVersion : 0;
        bone.placedPhysVersion = phys->Version();
    }
    // The versions say nothing about a body on another object, so that one is placed on each call.
    if (!bodyOnBone)
    {
        body->SetPosition(p);
        body->SetRotation(r);
    }
}

// Runs once per physics step. Kinematic bodies have their velocity measured, dynamic ones are
// driven towards the targets of the last mix, and bones without an active body are passed over.
void BlendollMixer::UpdateJoints()
{
    float dt = GetWorld().GetTime().FixedDeltaTime();
    for (Bone& bone : bones)
    {
        Engine::Rigidbody* rb = bone.rigidbody.Get();
        if (rb == nullptr || !Simulated(bone))
            continue;
        if (rb->IsKinematic())
        {
            if (dt > 0.0f)
            {
                // A body that moved 0.1 units in a step of 0.02 s gets 5 units a second. With a
                // step of 0 the last velocity stays, as there is nothing to divide by.
                bone.kinVelocity = (rb->GetPosition() - bone.rbPrevPos) / dt;
                float degrees = 0.0f;
                Vector3 axis(0.0f);
                Engine::ToAngleAxis(rb->GetRotation() * Engine::Inverse(bone.rbPrevRot), degrees, axis);
                // Takes the short way round: 350 degrees becomes -10, which over 0.02 s is about
                // -8.7 radians a second about the axis, not 305.
                if (degrees > 180.0f)
                    degrees -= 360.0f;
                bone.kinAngularVelocity = Engine::Normalize(axis) * (degrees * Engine::Mathf::Deg2Rad) / dt;
            }
        }
        else
        {
            // Identity stands for the starting rotation, as CalculateRotation gives identity when
            // the target equals the start. So a bone the animator leaves alone is held at its
            // starting pose.
            if (!bone.IsRoot() && bone.joint)
                bone.joint->targetRotation =
                    bone.withoutAnimation ? Engine::Quaternions::Identity
                                          : CalculateRotation(bone.joint->GetAxis(), bone.joint->GetSecondaryAxis(),
                                                              bone.animLocalRotation, bone.physStartLocalRotation);
            if (bone.positionAccuracy > 0.0f && !bone.withoutAnimation)
            {
                // A damped spring towards the animated place. An error of 0.1 with spring 1000,
                // accuracy 0.5 and multiplier 1 pulls with 50; a velocity of 1 along it with
                // damper 10 leaves 40. The accuracy scales the pull but not the damping. Applied
                // as an acceleration, so the body's mass plays no part.
                Vector3 e = bone.animPosition - rb->GetPosition();
                float length = Engine::Magnitude(e);
                // Below this length the direction is set to zero rather than divided out, so a
                // body on its target gives no division by zero.
                Vector3 dir = length > 1e-5f ? e / length : Vector3(0.0f);
                Vector3 force =
                    dir * length * bone.positionDriveSpring * bone.positionAccuracy * bone.positionAccuracyMultiplier -
                    rb->GetVelocity() * bone.positionDriveDamper;
                rb->AddForce(force, Engine::ForceMode::Acceleration);
            }
            // Kept for dynamic bodies too: SetIsKinematic(false) writes these back, and on a body
            // that is already dynamic that must not change its motion much.
            bone.kinVelocity = rb->GetVelocity();
            bone.kinAngularVelocity = rb->GetAngularVelocity();
        }
        // Stored in both branches, so a body that turns kinematic measures its first velocity from
        // where it last was.
        bone.rbPrevPos = rb->GetPosition();
        bone.rbPrevRot = rb->GetRotation();
    }
}

bool BlendollMixer::Simulated(const Bone& bone)
{
    return bone.rigidbody && bone.rigidbody->IsActiveAndEnabled();
}

void BlendollMixer::MixVisual()
{
    // For callers without a fresh answer; LateTick passes its own to the other overload.
    MixVisual(SkeletonOn());
}

// Shows the physical pose on the model in two passes: the first gathers a pose per bone in
// rbLerpPos and rbLerpRot, the second writes it, or leaves the writing to a running transition.
void BlendollMixer::MixVisual(bool anySimulated)
{
    // The whole physical skeleton is switched off (a far actor): the animation shows as it is. Its bones are
    // not placed meanwhile: they hang on the actor, so they go where it goes, and take the animated pose when
    // the skeleton is switched on again (PlacePhysicalBones, or the mixer's first pass that finds it on).
    _physicalStale = _physicalStale || !anySimulated;
    // The poses are gathered before any is written, since a transition blends from the whole set
    // and writing one bone can move others that hang below it.
    for (Bone& bone : bones)
    {
        if (!anySimulated || !Simulated(bone))
        {
            // A bone left out of a running simulation follows the animation directly.
            if (anySimulated)
                SetBonesTransformDirectly(bone);
            if (bone.animTransform)
                bone.animTransform->GetPositionAndRotation(bone.rbLerpPos, bone.rbLerpRot);
            continue;
        }
        bone.rbLerpPos = bone.rigidbody->GetPosition();
        // With an offset of 90 degrees about an axis, a body turned 120 about it shows as a bone
        // turned 30.
        bone.rbLerpRot = bone.rigidbody->GetRotation() * Engine::Inverse(bone.rotOffset);
    }
    if (currentState >= 0 && currentState < static_cast<int>(states.size()) &&
        states[currentState].UpdateTransition(bones, GetWorld().GetTime().DeltaTime()))
    {
        // The transition has moved the bones off their own places, so UpdateBonesForSkeleton must
        // put them back even though the skeleton is off.
        _bonesPlacedWhileOff = false;
        return;
    }
    // The gathered poses are then the model's own, so writing them would change nothing.
    if (!anySimulated)
        return;
    // World poses are written in list order, so parents have to be listed before their children; a
    // parent written later would carry its child off the body.
    for (Bone& bone : bones)
        if (bone.animTransform && Simulated(bone))
            bone.animTransform->SetPositionAndRotation(bone.rbLerpPos, bone.rbLerpRot);
}

// Turns a wanted local rotation into the joint's own frame, relative to the rotation it started
// with. With axis x and secondary axis y the frame w is identity and the result is Inverse(target)
// * start. Equal target and start give identity in any frame. The two axes must not be parallel,
// or their cross product has no direction.
Quaternion BlendollMixer::CalculateRotation(const Vector3& axis, const Vector3& secondaryAxis,
                                            const Quaternion& targetRotation, const Quaternion& startRotation)
{
    Vector3 forward = Engine::Normalize(Engine::Cross(axis, secondaryAxis));
    // Crossed again, so the secondary axis need not stand exactly at a right angle to the axis.
    Vector3 up = Engine::Normalize(Engine::Cross(forward, axis));
    Quaternion w = Engine::LookRotation(forward, up);
    return Engine::Inverse(w) * Engine::Inverse(targetRotation) * startRotation * w;
}

// Compares whole names, case included; of two states with the same name the first is found. A
// missing name is logged and gives -1.
int BlendollMixer::FindState(const std::string& stateName) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    Engine::Log::Error("There is no state with name '{}'", stateName);
    return -1;
}

const std::string& BlendollMixer::CurrentStateName() const
{
    // Static, so the returned reference outlives the call when there is no state.
    static const std::string none;
    return currentState >= 0 && currentState < static_cast<int>(states.size()) ? states[currentState].name : none;
}

// Asking for the state already current does nothing, so repeated calls do not restart its
// transition.
void BlendollMixer::BeginStateTransition(const std::string& stateName)
{
    int index = FindState(stateName);
    if (index < 0 || index == currentState)
        return;
    currentState = index;
    states[index].BeginTransition(bones);
}

void BlendollMixer::BeginStateTransition(int stateID, bool checkIfSameState)
{
    if (stateID < 0 || stateID >= static_cast<int>(states.size()))
    {
        Engine::Log::Error("[BlendollMixer] There is no state with index {}", stateID);
        return;
    }
    // With `checkIfSameState` false, asking for the current state runs its transition again from
    // the start.
    if (checkIfSameState && stateID == currentState)
        return;
    currentState = stateID;
    states[stateID].BeginTransition(bones);
}

// Unlike BeginStateTransition, this also applies a state that is already current.
void BlendollMixer::ChangeStateImmediately(const std::string& stateName)
{
    int index = FindState(stateName);
    if (index < 0)
        return;
    currentState = index;
    states[index].ChangeImmediately(bones);
}

// Puts the current state's values back over changes made since, such as those of
// SetPositionAccuracy.
void BlendollMixer::ChangeStateImmediately()
{
    if (currentState >= 0 && currentState < static_cast<int>(states.size()))
        states[currentState].ChangeImmediately(bones);
}

// Goes through FindState, so an unknown name also logs an error.
bool BlendollMixer::IsState(const std::string& stateName)
{
    int index = FindState(stateName);
    return index >= 0 && index == currentState;
}

// Bone 0 is taken for the root, as in Awake and ResetBones.
Engine::Transform* BlendollMixer::RootBoneTr() const
{
    return bones.empty() ? nullptr : bones[0].physTransform.Get();
}

Engine::Rigidbody* BlendollMixer::RootBoneRb() const
{
    return bones.empty() ? nullptr : bones[0].rigidbody.Get();
}

// Null for a body that is not part of this skeleton. The pointer goes into `bones` and holds until
// that list changes.
BlendollMixer::Bone* BlendollMixer::FindBone(const Engine::Rigidbody& body)
{
    auto it = bonesDictionary.find(&body);
    return it != bonesDictionary.end() ? &bones[it->second] : nullptr;
}

// Brings the actor to where its ragdoll lies, upright and turned to match the body, before it gets
// up or is otherwise animated again.
void BlendollMixer::UpdateTransformByRootBone(Engine::Rigidbody& rootRigidbody)
{
    Engine::Transform* root = RootBoneTr();
    if (root == nullptr)
        return;
    Engine::Transform& animatorObject = GetTransform();
    // The physical skeleton hangs below the actor: it must stay where it lies while the actor moves to it, or
    // each tick would carry the bones along by the offset and the body would sink through the ground.
    Engine::Transform* container = root->GetParent();
    const bool carried = container != nullptr && container != &animatorObject && container->IsChildOf(animatorObject);
    // Read before the actor moves, because moving it carries the container along.
    const Vector3 containerPosition = carried ? container->GetPosition() : Vector3(0.0f);
    const Engine::Quaternion containerRotation = carried ? container->GetRotation() : animatorObject.GetRotation();
    const Vector3 rootPosition = root->GetPosition();
    // Tells which way up the root lies. With its up axis along +z, a root facing up gives dir -z
    // and a yaw of 180 degrees; facing down, it gives +z and 0. Pitch and roll are dropped.
    float s = Engine::Dot(root->Forward(), Engine::Vectors::Up) >= 0.0f ? 1.0f : -1.0f;
    Vector3 dir = -s * root->Up();
    float yaw = Engine::EulerAngles(Engine::LookRotation(dir, Engine::Vectors::Up)).y;
    animatorObject.SetPositionAndRotation(rootPosition + Vector3(0.0f, -0.2f, 0.0f), Engine::Euler(0.0f, yaw, 0.0f));
    // Puts the container back, so the bones keep the world pose they had.
    if (carried)
        container->SetPositionAndRotation(containerPosition, containerRotation);
    // Last, so the body takes the actor's final pose whatever the steps above moved.
    rootRigidbody.SetPosition(animatorObject.GetPosition());
    rootRigidbody.SetRotation(animatorObject.GetRotation());
    rootRigidbody.SetVelocity(Vector3(0.0f));
}

// Holds until a state copies or blends its own value over it.
void BlendollMixer::SetPositionAccuracy(float value)
{
    for (Bone& bone : bones)
        bone.positionAccuracy = value;
}

void BlendollMixer::Teleport(const Vector3& position)
{
    Vector3 offset = position - GetTransform().GetPosition();
    GetTransform().SetPosition(position);
    if (Engine::Transform* root = RootBoneTr())
        if (Engine::Transform* container = root->GetParent())
            container->SetPosition(container->GetPosition() + offset);
}

// Puts the physical skeleton on the last mixed pose and takes away its motion, so no force or
// speed from before the reset is left in the dynamic bodies' velocities.
void BlendollMixer::ResetRagdoll()
{
    for (Bone& bone : bones)
    {
        Quaternion product = bone.animRotation * bone.rotOffset;
        float length = std::sqrt(Engine::Dot(product, product));
        // An animRotation never filled in can be all zero; dividing by its length would give no
        // valid rotation, so identity is used.
        Quaternion r = length < std::numeric_limits<float>::min() ? Engine::Quaternions::Identity : product / length;
        if (bone.physTransform)
            bone.physTransform->SetPositionAndRotation(bone.animPosition, r);
        if (bone.rigidbody)
        {
            bone.rigidbody->SetPosition(bone.animPosition);
            bone.rigidbody->SetRotation(r);
            if (!bone.rigidbody->IsKinematic())
            {
                bone.rigidbody->SetVelocity(Vector3(0.0f));
                bone.rigidbody->SetAngularVelocity(Vector3(0.0f));
            }
        }
    }
    // Raised after the loop, so listeners find the whole skeleton in its new place.
    OnResetRagdoll.Invoke();
}

// Stands both skeletons in the starting pose at the given root place, runs `onReady` there, and
// then returns the model to the pose it had, with the physical bones following.
void BlendollMixer::ResetBones(Engine::Transform& root, Engine::Rigidbody& rootRigidbody, const Vector3& rootPosition,
                               const Quaternion& rootRotation, const std::function<void()>& onReady)
{
    for (Bone& bone : bones)
        if (bone.animTransform)
        {
            bone.animLocalPositionPreReset = bone.animTransform->GetLocalPosition();
            bone.animLocalRotationPreReset = bone.animTransform->GetLocalRotation();
            bone.animTransform->SetPositionAndRotation(bone.initAnimPosition, bone.initAnimRotation);
        }
    // The world poses above come from where the actor stood in Awake; setting the root in local
    // terms brings it, and what hangs below it, back to its place under its parent.
    if (bones[0].animTransform)
        bones[0].animTransform->SetLocalPositionAndRotation(initRootLocalPosition, initRootLocalRotation);
    rootRigidbody.SetPosition(rootPosition);
    rootRigidbody.SetRotation(rootRotation);
    root.SetPositionAndRotation(rootPosition, rootRotation);
    for (Bone& bone : bones)
        SetBonesTransformDirectly(bone);
    // This is the moment both skeletons share the starting pose; the loop below ends it.
    if (onReady)
        onReady();
    for (Bone& bone : bones)
        if (bone.animTransform)
        {
            bone.animTransform->SetLocalPositionAndRotation(bone.animLocalPositionPreReset,
                                                            bone.animLocalRotationPreReset);
            // Each physical bone is placed right after its animated one, which again counts on
            // parents being listed first.
            SetBonesTransformDirectly(bone);
        }
}

// Lets a bone set up with a single collider be handled as a list of one. A list that already has
// entries is left alone.
void BlendollMixer::FillCollidersIfEmpty(Bone& bone)
{
    if (bone.colliders.empty() && bone.collider)
        bone.colliders.push_back(bone.collider);
}

// Sets each pair between the two bones. Both may be the same bone, as in Start's loops: its own
// colliders are then set against one another, and a collider is never paired with itself.
void BlendollMixer::IgnoreCollision(Bone& a, Bone& b, bool ignore)
{
    FillCollidersIfEmpty(a);
    FillCollidersIfEmpty(b);
    for (const auto& ca : a.colliders)
        for (const auto& cb : b.colliders)
            if (ca && cb && ca.Get() != cb.Get())
                Engine::Physics::IgnoreCollision(*ca, *cb, ignore);
}

void BlendollMixer::IgnoreCollision(Bone& bone, Engine::Collider& collider, bool ignore)
{
    FillCollidersIfEmpty(bone);
    for (const auto& c : bone.colliders)
        if (c && c.Get() != &collider)
            Engine::Physics::IgnoreCollision(*c, collider, ignore);
}
