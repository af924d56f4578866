#pragma once
// The active ragdoll of one actor: records the animated skeleton's pose as a target, drives each jointed
// physical bone toward it (joint target rotation, spring acceleration), then shows the physical pose on the
// animated skeleton. Named states set per bone how kinematic, stiff and self-colliding it is, and a change
// may blend over `transitionSmooth` seconds. A component on the actor; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{
class Collider;
class ConfigurableJoint;
class Rigidbody;
class Transform;
class Animator;
} // namespace Engine
class PersistentUpdateService;

class BlendollMixer final : public Engine::Behaviour
{
public:
    // One bone of both skeletons. Authored with the template; the run-time values follow.
    struct Bone
    {
        std::string name;
        int parentID = -1;
        std::vector<int> childIDs;
        Engine::Ref<Engine::Transform> animTransform;
        Engine::Ref<Engine::Transform> physTransform;
        Engine::Ref<Engine::Rigidbody> rigidbody;
        Engine::Ref<Engine::ConfigurableJoint> joint;
        Engine::Ref<Engine::Collider> collider;
        std::vector<Engine::Ref<Engine::Collider>> colliders;
        // Physical rotation = animated rotation * rotOffset.
        Engine::Quaternion rotOffset{1.0f, 0.0f, 0.0f, 0.0f};
        // The physical bone's rotation relative to its joint's connected body at set-up.
        Engine::Quaternion physStartLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool selfCollision = false;
        bool onlyAnimation = false;
        float positionDriveSpring = 1000.0f;
        float positionDriveDamper = 10.0f;
        float positionAccuracy = 0.3f;
        float rotationDriveSpring = 1000.0f;
        float rotationDriveDamper = 10.0f;
        float rotationAccuracy = 1.0f;
        float positionAccuracyMultiplier = 1.0f;
        float rotationAccuracyMultiplier = 1.0f;

        Engine::Vector3 animPosition{0.0f};
        Engine::Quaternion animRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Quaternion animLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Vector3 rbPrevPos{0.0f};
        Engine::Quaternion rbPrevRot{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Vector3 rbLerpPos{0.0f};
        Engine::Quaternion rbLerpRot{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Vector3 kinVelocity{0.0f};
        Engine::Vector3 kinAngularVelocity{0.0f};
        Engine::Vector3 prevStatePos{0.0f};
        Engine::Quaternion prevStateRot{1.0f, 0.0f, 0.0f, 0.0f};
        Engine::Vector3 beforeAnimationPos{0.0f};
        Engine::Quaternion beforeAnimationRot{1.0f, 0.0f, 0.0f, 0.0f};
        bool withoutAnimation = false;
        Engine::Vector3 initAnimPosition{0.0f};
        Engine::Quaternion initAnimRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // Where the bone sits on its parent in the model: the clips key rotations only, so this is its place
        // under every pose.
        Engine::Vector3 initAnimLocalPosition{0.0f};
        Engine::Vector3 animLocalPositionPreReset{0.0f};
        Engine::Quaternion animLocalRotationPreReset{1.0f, 0.0f, 0.0f, 0.0f};
        // The two skeletons' versions when the physical bone was last placed on the animated one.
        uint64_t placedAnimVersion = 0;
        uint64_t placedPhysVersion = 0;

        bool IsRoot() const { return parentID == -1; }
        bool IsKinematic() const;
        // Releasing hands the body the velocity it had while animated.
        void SetIsKinematic(bool kinematic);
        bool AngularLimits() const;
        void SetAngularLimits(bool limited);
        // Rewrites the joint's slerp drive from the drive values, the multiplier and the body mass.
        void SetRotationAccuracy(float accuracy);
        void SetAccuracyMultiplier(float positionMultiplier, float rotationMultiplier);

        void Serialize(Engine::Archive& archive);
    };

    struct BoneState
    {
        bool isKinematic = false;
        bool onlyAnimation = false;
        bool selfCollision = false;
        float positionAccuracy = 0.3f;
        float rotationAccuracy = 1.0f;
        bool angularLimits = true;
        float positionDriveSpring = 1000.0f;
        float positionDriveDamper = 10.0f;
        float rotationDriveSpring = 1000.0f;
        float rotationDriveDamper = 10.0f;

        // Flags always; drives and accuracies only with `changeAccuracyImmediately`.
        void CopyToBone(Bone& bone, bool changeAccuracyImmediately) const;
        void Serialize(Engine::Archive& archive);
    };

    struct State
    {
        std::string name;
        // Seconds of a smoothed change.
        float transitionSmooth = 0.0f;
        float transitionTimer = 0.0f;
        std::vector<BoneState> bonesStates;
        bool changeAccuracyImmediately = false;

        void ChangeImmediately(std::vector<Bone>& bones) const;
        void BeginTransition(std::vector<Bone>& bones);
        // Poses the animated skeleton while a transition runs; false once it is over.
        bool UpdateTransition(std::vector<Bone>& bones, float deltaTime);
        void Serialize(Engine::Archive& archive);
    };

    void Construct(PersistentUpdateService& persistentUpdateService);
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    const std::string& CurrentStateName() const;
    int CurrentStateIndex() const { return currentState; }
    std::vector<Bone>& Bones() { return bones; }
    std::vector<State>& States() { return states; }
    Engine::Transform* RootBoneTr() const;
    Engine::Rigidbody* RootBoneRb() const;
    // The bone whose body this is, or nullptr.
    Bone* FindBone(const Engine::Rigidbody& body);

    void BeginStateTransition(const std::string& stateName);
    void BeginStateTransition(int stateID, bool checkIfSameState);
    void ChangeStateImmediately(const std::string& stateName);
    void ChangeStateImmediately();
    bool IsState(const std::string& stateName);
    void UpdateTransformByRootBone(Engine::Rigidbody& rootRigidbody);
    void SetPositionAccuracy(float value);
    void Teleport(const Engine::Vector3& position);
    void ResetRagdoll();
    void ResetBones(Engine::Transform& root, Engine::Rigidbody& rootRigidbody, const Engine::Vector3& rootPosition,
                    const Engine::Quaternion& rootRotation, const std::function<void()>& onReady);

    // The target rotation of a configurable joint for a wanted local rotation, in the joint's own frame.
    static Engine::Quaternion CalculateRotation(const Engine::Vector3& axis, const Engine::Vector3& secondaryAxis,
                                                const Engine::Quaternion& targetRotation,
                                                const Engine::Quaternion& startRotation);

    // The animator's update mode: 0 normal, 1 animate physics, 2 unscaled time.
    int AnimatorUpdateMode() const;
    // Without an animator (a bare skeleton) the schedule is this mode.
    void SetAnimatorUpdateMode(int mode) { animatorUpdateMode = mode; }

    // The passes, public so tests can drive one step at a time.
    void Tick(float delta);
    void FixedTick(float delta);
    void LateTick(float delta);
    void UpdateBones();
    void MixAnimation();
    void UpdateJoints();
    void MixVisual();
    // Puts every physical bone on the pose the animated one shows: before its skeleton is switched on.
    void PlacePhysicalBones();

    Engine::Event<> OnResetRagdoll;

    // The actor's animator; its update mode picks the mixing schedule.
    Engine::Ref<Engine::Animator> animator;
    bool calculateJointAnchors = true;
    std::vector<Engine::Ref<Engine::Collider>> collidersToIgnore;

private:
    int FindState(const std::string& stateName) const;
    void SetBonesTransformDirectly(Bone& bone);
    // The bone's body takes part in the simulation (its physical skeleton is active).
    static bool Simulated(const Bone& bone);
    bool AnySimulated() const;
    // AnySimulated, with the physical bones placed first where they waited while the skeleton was off.
    bool SkeletonOn();
    // The targets for the physical bones, taken from the animation, unless the physical skeleton is switched
    // off: then nothing would use them, and they are taken when it is back, before the joints use them.
    void MixAnimationForSkeleton();
    // The animated bones put back on their places before the animation, unless the skeleton is off and
    // they already were since.
    void UpdateBonesForSkeleton();
    // MixVisual, told whether any bone is simulated.
    void MixVisual(bool anySimulated);
    static void IgnoreCollision(Bone& a, Bone& b, bool ignore);
    static void IgnoreCollision(Bone& bone, Engine::Collider& collider, bool ignore);
    static void FillCollidersIfEmpty(Bone& bone);
    Engine::Routine AfterPhysicsSteps();

    std::vector<Bone> bones;
    // The last mix was skipped with the physical skeleton switched off.
    bool _targetsStale = false;
    // The skeleton is off and the animated bones have been put back on their places since.
    bool _bonesPlacedWhileOff = false;
    // The physical bones have not followed the animation since the skeleton went off.
    bool _physicalStale = false;
    // AnySimulated's last answer, and the activity and ended lives it was read at.
    mutable bool _simulatedKnown = false;
    mutable bool _simulated = false;
    mutable uint64_t _simulatedActivity = 0;
    mutable uint64_t _simulatedEnded = 0;
    std::vector<State> states;
    int currentState = 0;
    int animatorUpdateMode = 0;
    Engine::Vector3 initRootLocalPosition{0.0f};
    Engine::Quaternion initRootLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::unordered_map<const Engine::Rigidbody*, size_t> bonesDictionary;
    Engine::RoutineHandle _routine;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
};
