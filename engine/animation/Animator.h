#pragma once
// Plays a RuntimeAnimatorController on the bones under its object: per-layer state machines and
// cross-fades blended into one pose, then root motion, the IK pass and clip events, in the
// Animation stage (or each physics step in AnimatePhysics mode). Bindings are made once per
// controller or Rebind, so an evaluation does no string work and allocates nothing. Bones some
// clip drives take their bind pose where the playing clips leave them out; others keep what code
// gives them. Main thread only.

#include "engine/animation/AnimatorHash.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/Archive.h"

#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine
{

class AnimationClip;
class RuntimeAnimatorController;
class AnimatorController;
struct AnimatorData;

enum class AnimatorUpdateMode
{
    Normal = 0,         // frame time, scaled
    AnimatePhysics = 1, // each physics step, before the simulation
    UnscaledTime = 2,   // frame time, ignoring the time scale
};

enum class AnimatorCullingMode
{
    AlwaysAnimate = 0,
    CullUpdateTransforms = 1, // off screen: time and root motion advance, bones are not written
    CullCompletely = 2,       // off screen: nothing advances
};

// Names in scene data; the numbers work too.
std::span<const std::pair<AnimatorUpdateMode, const char*>> EnumNames(AnimatorUpdateMode);
std::span<const std::pair<AnimatorCullingMode, const char*>> EnumNames(AnimatorCullingMode);

class Animator final : public Behaviour
{
public:
    Animator();
    ~Animator() override;

    static constexpr int StringToHash(std::string_view name) { return AnimatorHash::StringToHash(name); }

    void Serialize(Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- controller
    const std::shared_ptr<RuntimeAnimatorController>& GetRuntimeAnimatorController() const { return _controller; }
    // Binds the new controller at once and starts its layers in their default states.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
    // Binds again to the bones under this object (after bones were added, renamed or moved).
    void Rebind();
    // A controller is set and bound.
    bool IsInitialized() const;
    bool HasController() const { return _controller != nullptr; }

    // --- playback. layer -1 means the first layer that has the state. normalizedTime -inf
    // ("not given") keeps the time when the state already plays, else starts at 0.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();
    void Play(int stateHash, int layer = -1, float normalizedTime = KeepTime);
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = KeepTime);
    void PlayInFixedTime(int stateHash, int layer = -1, float fixedTime = KeepTime);
    // Duration as a fraction of the current state's length; offset normalised in the new state.
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = KeepTime, float normalizedTransitionTime = 0.0f);
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = KeepTime, float normalizedTransitionTime = 0.0f);
    // Duration and offset in seconds.
    void CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f);
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f);
    // --- state queries
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Weight of the state being entered, 0..1; 0 when no transition runs.
    float GetTransitionProgress(int layer) const;
    bool HasState(int layer, int stateHash) const;
    // The clip the current state plays now (after overrides); null for a blend tree or empty state.
    std::shared_ptr<AnimationClip> GetCurrentClip(int layer) const;

    // --- layers
    int LayerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const; // -1 when absent
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // --- parameters. Unknown names and hashes, and a kind mismatch, are ignored with a log line.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    // Moves toward `value` with a damping time, like a smoothed input.
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool IsParameterControlledByCurve(int id) const;
    // Maps an id that no name of this controller hashes to (ids computed elsewhere) onto a
    // parameter, so setters with that id reach it.
    void AddParameterAlias(int id, std::string_view parameterName);

    // --- settings
    float speed = 1.0f; // any value >= 0; scales every layer's time
    bool applyRootMotion = false;
    bool keepAnimatorStateOnDisable = false;
    bool logWarnings = true;
    AnimatorUpdateMode GetUpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode);
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    // --- root motion of the last evaluation (world space)
    Vector3 deltaPosition() const { return _deltaPosition; }
    Quaternion deltaRotation() const { return _deltaRotation; }
    // Where the body goes with this evaluation's root motion; SetRootPosition / SetRootRotation
    // let an OnAnimatorMove receiver change it.
    Vector3 rootPosition() const { return _rootPosition; }
    Quaternion rootRotation() const { return _rootRotation; }
    void SetRootPosition(const Vector3& position) { _rootPosition = position; }
    void SetRootRotation(const Quaternion& rotation) { _rootRotation = rotation; }
    // Moves the body by the last root motion (the default when no OnAnimatorMove receiver exists):
    // through its Rigidbody when it has one, else its transform.
    void ApplyBuiltinRootMotion();
    // Velocity of the last root motion, world units per second.
    Vector3 velocity() const { return _velocity; }
    Vector3 angularVelocity() const { return _angularVelocity; }

    // --- humanoid
    // The bone map, from the avatar asset and the inline "humanBones" entries; null when unmapped.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    // Maps a bone in code; kept across rebinds, over the data's entry. Null returns to the data's.
    void SetHumanBone(HumanBodyBones bone, Transform* transform);
    bool IsHuman() const;
    Transform& GetAvatarRoot() const { return GetTransform(); }
    float humanScale = 1.0f;

    // --- IK: goals are kept until changed; solved after the IK pass of each evaluation.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKHintPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKHintPositionWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(const Vector3& position);
    // weight overall; bodyWeight the spine's share, headWeight the head's, eyesWeight the eyes',
    // clampWeight 0 (free) .. 1 (no turn), 0.5 limits the turn to 90 degrees.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);

    // Evaluates now by `deltaTime` seconds of animator time (before `speed`): state machines,
    // pose, root motion, IK, events. The AnimationSystem calls it each frame or physics step;
    // tests and catch-up code may call it directly.
    void Evaluate(float deltaTime);

    // Evaluate in three steps, so the AnimationSystem can sample many animators in jobs:
    // BeginEvaluate (main thread; false when there is nothing to do this time), SamplePose (any
    // thread; touches only this animator's buffers and the shared clips), EndEvaluate (main
    // thread: bones, root motion, IK, events).
    bool BeginEvaluate(float deltaTime);
    void SamplePose();
    void EndEvaluate(float deltaTime);

private:
    struct IKGoalState
    {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        Vector3 hint{0.0f};
        float hintWeight = 0.0f;
    };
    struct LookAtState
    {
        Vector3 position{0.0f};
        float weight = 0.0f;
        float bodyWeight = 0.0f;
        float headWeight = 1.0f;
        float eyesWeight = 0.0f;
        float clampWeight = 0.5f;
    };

    // Binding, here and in AnimatorBinder.
    void Bind();
    void BindHumanBones();
    void ClearBinding();
    void ResetPlayback();
    // State machines, in internal/AnimatorStateMachine.cpp.
    void StartState(int layer, int state, float normalizedTime, bool keepWhenPlaying);
    void StartTransition(int layer, int state, float duration, bool fixedDuration, float offset, bool offsetIsFixed,
                         float transitionTime);
    int ResolveLayer(int stateHash, int layer, int& stateIndex) const;
    void UpdateStateMachines(float deltaTime);
    // What an evaluation hands on, in internal/AnimatorOutput.cpp.
    void WritePose();
    void ApplyRootMotion(float deltaTime);
    void RunIKPass();
    void RunIK();
    void DispatchEvents();
    void RefreshReceivers();
    int FindParameter(int id) const;

    std::shared_ptr<RuntimeAnimatorController> _controller;
    AssetPath _controllerPath;
    AssetPath _avatarPath;
    std::map<std::string, std::string> _humanBonePaths;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    std::unique_ptr<AnimatorData> _data;
    uint64_t _boundVersion = 0;
    const RuntimeAnimatorController* _boundController = nullptr;
    bool _registered = false;
    bool _hasPlayed = false;
    bool _visible = true; // seen by a camera, or culling off, at BeginEvaluate

    Ref<Transform> _humanBones[static_cast<int>(HumanBodyBones::LastBone)];
    Ref<Transform> _humanBonesSetInCode[static_cast<int>(HumanBodyBones::LastBone)]; // win over the map
    IKGoalState _ikGoals[4];
    LookAtState _lookAt;

    Vector3 _deltaPosition{0.0f};
    Quaternion _deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _rootPosition{0.0f};
    Quaternion _rootRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
};

} // namespace Engine
