// The Animator component and its calls; the rest of it lives in internal/: AnimatorBinder
// (binding), AnimatorStateMachine.cpp, PoseSampler (sampling) and AnimatorOutput.cpp (pose,
// root motion, IK, events). In this file, in order:
//   serialisation and the life cycle; setting the controller, Rebind and Bind
//   playback: Play, CrossFade and their fixed-time forms
//   state and layer queries, layer weights; parameters; humanoid bones and IK goals
//   evaluation: Evaluate, BeginEvaluate, SamplePose, EndEvaluate

#include "engine/animation/Animator.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/internal/AnimatorBinder.h"
#include "engine/animation/internal/AnimatorData.h"
#include "engine/animation/internal/AnimatorInternal.h"
#include "engine/animation/internal/PoseSampler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SerializationError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{

// Turns a controller, a set of bones and a time step into an animated pose. Bind builds the
// channels, clips, layers and parameters held in _data, and playback calls, queries and parameter
// setters then work on those by index, after looking up the hash the caller passes. An evaluation
// runs BeginEvaluate, SamplePose and EndEvaluate in that order, and the last two may follow only
// when the first returned true. A replaced controller or a changed controller version is noticed
// by BeginEvaluate, which rebinds and carries playback over where it can. IK goals and human bones
// live outside _data, so they don't depend on a controller being bound.
BIRDTOWN_REGISTER_COMPONENT(Animator)

namespace
{

// Serialize accepts only the values 0 to 2 for both enums, so a mode added to either table also
// needs its range check widened.
constexpr std::pair<AnimatorUpdateMode, const char*> UpdateModeNames[] = {
    {AnimatorUpdateMode::Normal, "normal"},
    {AnimatorUpdateMode::AnimatePhysics, "animatePhysics"},
    {AnimatorUpdateMode::UnscaledTime, "unscaledTime"},
};
constexpr std::pair<AnimatorCullingMode, const char*> CullingModeNames[] = {
    {AnimatorCullingMode::AlwaysAnimate, "alwaysAnimate"},
    {AnimatorCullingMode::CullUpdateTransforms, "cullUpdateTransforms"},
    {AnimatorCullingMode::CullCompletely, "cullCompletely"},
};

} // namespace

// The argument only selects the overload; its value is ignored. The span views a table with static
// storage, so it stays valid after the call.
std::span<const std::pair<AnimatorUpdateMode, const char*>> EnumNames(AnimatorUpdateMode)
{
    return UpdateModeNames;
}

std::span<const std::pair<AnimatorCullingMode, const char*>> EnumNames(AnimatorCullingMode)
{
    return CullingModeNames;
}

Animator::Animator() : _data(std::make_unique<AnimatorData>()) {}

Animator::~Animator() = default;

// One routine for both directions: the fields are listed once, and everything after the IsReading
// test checks and resolves what was just read. Reading fetches the controller but doesn't bind it;
// Awake does that, or BeginEvaluate when it sees that the bound controller differs.
void Animator::Serialize(Archive& archive)
{
    Behaviour::Serialize(archive);
    archive.Field("controller", _controllerPath);
    archive.Field("avatar", _avatarPath);
    archive.Field("humanBones", _humanBonePaths);
    archive.Field("applyRootMotion", applyRootMotion);
    archive.Field("speed", speed);
    archive.Field("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
    archive.Field("updateMode", _updateMode);
    archive.Field("cullingMode", cullingMode);
    if (!archive.IsReading())
        return;
    if (static_cast<int>(_updateMode) < 0 || static_cast<int>(_updateMode) > 2)
        archive.Fail("updateMode", "must be 0, 1 or 2");
    if (static_cast<int>(cullingMode) < 0 || static_cast<int>(cullingMode) > 2)
        archive.Fail("cullingMode", "must be 0, 1 or 2");
    // The comparison alone would let NaN and positive infinity through, as neither is below zero;
    // isfinite catches both.
    if (speed < 0.0f || !std::isfinite(speed))
        archive.Fail("speed", "must be a number of at least 0");
    for (const auto& [bone, path] : _humanBonePaths)
        if (!ParseHumanBodyBone(bone))
            archive.Fail("humanBones", "unknown bone '" + bone + "'");
    // Without an asset database the paths are kept as read, but no avatar bones are merged and no
    // controller is loaded.
    AssetDatabase* assets = archive.Context().Assets;
    if (assets == nullptr)
        return;
    if (!_avatarPath.Empty())
    {
        // A failure inside the avatar file is reported again under this component's own field, so
        // the message leads back to the component that refers to the file.
        try
        {
            const nlohmann::json& avatar = assets->LoadJson(_avatarPath.Path);
            auto bones = avatar.find("humanBones");
            // On JSON that is not an object, find returns end(), so it may run ahead of the type
            // check. The end test must come before bones is dereferenced.
            if (!avatar.is_object() || bones == avatar.end() || !bones->is_object())
                archive.Fail("avatar", "'" + _avatarPath.Path + "' needs a 'humanBones' object");
            for (auto it = bones->begin(); it != bones->end(); ++it)
            {
                // The string test has to precede get<std::string>() below, which throws a JSON
                // type error, not a SerializationError, for any other kind of value.
                if (!ParseHumanBodyBone(it.key()) || !it->is_string())
                    archive.Fail("avatar", "'" + _avatarPath.Path + "': bad bone entry '" + it.key() + "'");
                _humanBonePaths.emplace(it.key(), it->get<std::string>()); // inline entries win
            }
        }
        catch (const SerializationError& e)
        {
            archive.Fail("avatar", e.what());
        }
    }
    if (!_controllerPath.Empty())
    {
        try
        {
            // Through the runtime's cache, so animators share controllers and clips.
            _controller = AnimationSystem::Of(GetRuntime()).LoadController(_controllerPath.Path);
        }
        catch (const SerializationError& e)
        {
            archive.Fail("controller", e.what());
        }
    }
}

void Animator::Awake()
{
    Bind();
}

// Resetting waits until _hasPlayed is set, which BeginEvaluate does once it gets past culling.
// Parameters set before the first evaluation, say by SetFloat, therefore survive the first enable,
// while a later disable and enable starts again from the defaults unless
// keepAnimatorStateOnDisable is on.
void Animator::OnEnable()
{
    if (!keepAnimatorStateOnDisable && _hasPlayed)
        ResetPlayback();
    AnimationSystem::Of(GetRuntime()).Register(*this);
    _registered = true;
}

// Uses Find, not Of, so that disabling during shutdown doesn't attach a new system just to
// unregister from it. _registered makes a second call do nothing, which lets OnDestroy call this
// after an ordinary disable.
void Animator::OnDisable()
{
    if (_registered)
        if (AnimationSystem* system = AnimationSystem::Find(GetRuntime()))
            system->Unregister(*this);
    _registered = false;
}

void Animator::OnDestroy()
{
    OnDisable();
}

void Animator::SetUpdateMode(AnimatorUpdateMode mode)
{
    _updateMode = mode;
}

// Takes a new controller and binds at once. If old and new wrap the same state machine, playback
// carries on; otherwise the layers and parameters start from the fresh binding. A null controller
// is allowed and leaves the animator with no layers.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller)
{
    // Must be worked out before the move below replaces _controller, as it compares the two.
    bool sameMachine = controller && _controller && controller->Controller() == _controller->Controller();
    _controller = std::move(controller);
    if (sameMachine)
    {
        // An override over the same state machine keeps the layers playing where they are.
        std::vector<LayerPlayback> layers = _data->layers;
        // Copies are needed because Bind empties both vectors through ClearBinding.
        std::vector<ParameterValue> parameters = _data->parameters;
        Bind();
        for (size_t l = 0; l < layers.size() && l < _data->layers.size(); ++l)
        {
            // Only playback fields are copied back. stateClips and stateTreeClips must stay as
            // Bind just filled them, since they index the new clip list; restoring the old ones
            // would undo the override.
            _data->layers[l].current = layers[l].current;
            _data->layers[l].next = layers[l].next;
            _data->layers[l].inTransition = layers[l].inTransition;
            _data->layers[l].transitionDuration = layers[l].transitionDuration;
            _data->layers[l].transitionElapsed = layers[l].transitionElapsed;
            _data->layers[l].weight = layers[l].weight;
        }
        if (parameters.size() == _data->parameters.size())
            _data->parameters = std::move(parameters);
        return;
    }
    Bind();
}

// Rebuilds the binding after the hierarchy, the bones or the controller's contents have changed.
// Playback and parameters are put back only if the same controller was bound before and after;
// with a different one, state and parameter indices would have another meaning.
void Animator::Rebind()
{
    std::vector<LayerPlayback> layers = _data->layers;
    std::vector<ParameterValue> parameters = _data->parameters;
    // Kept only to compare addresses after Bind, never dereferenced, so it doesn't matter whether
    // that controller still exists.
    const RuntimeAnimatorController* before = _boundController;
    Bind();
    if (before != nullptr && before == _boundController)
    {
        for (size_t l = 0; l < layers.size() && l < _data->layers.size(); ++l)
        {
            // Takes the fresh clip indices before the saved layer overwrites them. If the new
            // binding put a state's clip at index 6 where it used to be 5, restoring the saved 5
            // would play another clip.
            layers[l].stateClips = _data->layers[l].stateClips;
            layers[l].stateTreeClips = _data->layers[l].stateTreeClips;
            _data->layers[l] = std::move(layers[l]);
        }
        _data->parameters = std::move(parameters);
    }
}

// True only while the binding matches both the controller object and its version, the same two
// things BeginEvaluate tests before it rebinds.
bool Animator::IsInitialized() const
{
    return _controller != nullptr && _boundController == _controller.get() && _boundVersion == _controller->Version();
}

// Starts the binding from nothing, so playback is lost unless the caller saved it first, as Rebind
// does.
void Animator::Bind()
{
    BindHumanBones();
    ClearBinding();
    // Recorded ahead of the early return, so a controller without a state machine also counts as
    // bound and BeginEvaluate doesn't rebind on each call.
    _boundController = _controller.get();
    _boundVersion = _controller ? _controller->Version() : 0;
    if (_controller == nullptr || _controller->Controller() == nullptr)
        return;
    AnimatorBinder binder(*_data, GetTransform(), *_controller, _humanBones);
    binder.Bind();
}

// Humanoid bones first, so they exist even without a controller.
void Animator::BindHumanBones()
{
    Transform& self = GetTransform();
    // Clears old entries first, so a bone whose path has been removed doesn't keep its previous
    // transform.
    for (auto& bone : _humanBones)
        bone.Reset();
    for (const auto& [name, path] : _humanBonePaths)
        if (auto bone = ParseHumanBodyBone(name))
        {
            // An empty path means the animator's own transform. A path that isn't found logs a
            // warning and leaves the bone null.
            Transform* t = path.empty() ? &self : self.Find(path);
            if (t == nullptr)
                Log::Warning("[Animator] '{}': bone '{}' not found at '{}'", GetGameObject().GetName(), name, path);
            _humanBones[static_cast<int>(*bone)] = t;
        }
    // Runs after the paths, so a bone given through SetHumanBone wins over the configured one and
    // survives each rebind.
    for (int b = 0; b < static_cast<int>(HumanBodyBones::LastBone); ++b)
        if (Transform* t = _humanBonesSetInCode[b].Get())
            _humanBones[b] = t;
    AnimatorData& d = *_data;
    // Finds which local direction of the head points where the character faces, by turning the
    // animator's forward into the head's space. It is measured from the pose at this moment, so
    // the head should be looking straight ahead when binding happens.
    if (Transform* head = _humanBones[static_cast<int>(HumanBodyBones::Head)].Get())
        d.headLocalForward = Normalize(Inverse(head->GetRotation()) * self.Forward());
    // Index 0 is the left eye and 1 the right; SetHumanBone writes the same slots.
    for (int e = 0; e < 2; ++e)
        if (Transform* eye =
                _humanBones[static_cast<int>(e == 0 ? HumanBodyBones::LeftEye : HumanBodyBones::RightEye)].Get())
            d.eyeLocalForward[e] = Normalize(Inverse(eye->GetRotation()) * self.Forward());
}

// Forgets the previous binding; the renderers are looked up again for the culling modes.
void Animator::ClearBinding()
{
    AnimatorData& d = *_data;
    ++d.bindCount;
    d.channels.clear();
    d.defaults.clear();
    d.clips.clear();
    d.layers.clear();
    d.parameters.clear();
    // The channel list has just been emptied, so old indices would refer to nothing; -1 stands for
    // no channel.
    d.rootPositionChannel = -1;
    d.rootRotationChannel = -1;
    d.renderers.clear();
    for (Renderer* renderer : GetGameObject().GetComponentsInChildren<Renderer>(true))
        d.renderers.emplace_back(renderer);
    d.receiverSignature = static_cast<size_t>(-1);
}

// Puts each layer back in its default state and each parameter at its default value without
// rebinding. Relies on _data's layers and parameters matching the controller's index for index, as
// they do after a bind.
void Animator::ResetPlayback()
{
    const AnimatorController* machine = _controller ? _controller->Controller() : nullptr;
    if (machine == nullptr)
        return;
    AnimatorData& d = *_data;
    for (size_t l = 0; l < d.layers.size(); ++l)
    {
        const AnimatorControllerLayer& layer = machine->Layers()[l];
        LayerPlayback& p = d.layers[l];
        p.inTransition = false;
        p.next = StatePlayback{};
        p.current = StatePlayback{};
        // A layer without states gets -1, which the state queries treat as nothing playing.
        p.current.state = layer.states.empty() ? -1 : layer.defaultState;
        p.current.entered = true;
        // The base layer has weight 1 whatever its default says, in line with SetLayerWeight,
        // which refuses to change it.
        p.weight = l == 0 ? 1.0f : layer.defaultWeight;
    }
    for (size_t i = 0; i < d.parameters.size(); ++i)
    {
        const AnimatorControllerParameter& p = machine->Parameters()[i];
        d.parameters[i].floatValue = p.defaultFloat;
        d.parameters[i].intValue = p.defaultInt;
        d.parameters[i].boolValue = p.defaultBool;
    }
}

// --- playback -------------------------------------------------------------------------------

void Animator::Play(int stateHash, int layer, float normalizedTime)
{
    // ResolveLayer fills in the state index and returns the layer it was found on, or a negative
    // number. From here on that result is used, not the caller's layer argument.
    int state = -1;
    int l = ResolveLayer(stateHash, layer, state);
    if (l < 0)
    {
        if (logWarnings)
            Log::Warning("[Animator] '{}': no state {} on layer {}", GetGameObject().GetName(), stateHash, layer);
        return;
    }
    StartState(l, state, normalizedTime, normalizedTime == KeepTime);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    Play(StringToHash(stateName), layer, normalizedTime);
}

// Like Play, but the start time is in seconds. It is divided by the state's length, so 0.5 s into
// a state 2 s long starts at normalized time 0.25.
void Animator::PlayInFixedTime(int stateHash, int layer, float fixedTime)
{
    int state = -1;
    int l = ResolveLayer(stateHash, layer, state);
    if (l < 0)
    {
        if (logWarnings)
            Log::Warning("[Animator] '{}': no state {} on layer {}", GetGameObject().GetName(), stateHash, layer);
        return;
    }
    // KeepTime is a marker, not a time, so it has to be dealt with before the division; the final
    // true asks StartState to keep the time.
    if (fixedTime == KeepTime)
    {
        StartState(l, state, 0.0f, true);
        return;
    }
    const AnimatorControllerLayer& layerData = _controller->Controller()->Layers()[static_cast<size_t>(l)];
    float length = AnimatorInternal::StateLength(*_data, layerData, _data->layers[static_cast<size_t>(l)], state);
    StartState(l, state, fixedTime / length, false);
}

void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset,
                         float normalizedTransitionTime)
{
    int state = -1;
    int l = ResolveLayer(stateHash, layer, state);
    if (l < 0)
    {
        if (logWarnings)
            Log::Warning("[Animator] '{}': no state {} on layer {}", GetGameObject().GetName(), stateHash, layer);
        return;
    }
    // A transition to a state has no time to keep, so KeepTime becomes an offset of 0. Negative
    // durations are likewise raised to 0.
    float offset = normalizedTimeOffset == KeepTime ? 0.0f : normalizedTimeOffset;
    StartTransition(l, state, std::max(normalizedTransitionDuration, 0.0f), false, offset, false,
                    normalizedTransitionTime);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float normalizedTransitionTime)
{
    CrossFade(StringToHash(stateName), normalizedTransitionDuration, layer, normalizedTimeOffset,
              normalizedTransitionTime);
}

// Passes true for both flags where CrossFade passes false, marking the duration and the offset as
// seconds instead of fractions. normalizedTransitionTime stays a fraction in both forms.
void Animator::CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer, float fixedTimeOffset,
                                    float normalizedTransitionTime)
{
    int state = -1;
    int l = ResolveLayer(stateHash, layer, state);
    if (l < 0)
    {
        if (logWarnings)
            Log::Warning("[Animator] '{}': no state {} on layer {}", GetGameObject().GetName(), stateHash, layer);
        return;
    }
    StartTransition(l, state, std::max(fixedTransitionDuration, 0.0f), true, fixedTimeOffset, true,
                    normalizedTransitionTime);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset, float normalizedTransitionTime)
{
    CrossFadeInFixedTime(StringToHash(stateName), fixedTransitionDuration, layer, fixedTimeOffset,
                         normalizedTransitionTime);
}

// --- queries --------------------------------------------------------------------------------

namespace
{
// What the state at `stateIndex` of a layer shows at `normalizedTime`.
AnimatorStateInfo DescribeState(const AnimatorData& data, const AnimatorControllerLayer& l, const LayerPlayback& p,
                                int stateIndex, float normalizedTime)
{
    AnimatorStateInfo info;
    const AnimatorState& state = l.states[static_cast<size_t>(stateIndex)];
    info.valid = true;
    info.fullPathHash = state.fullPathHash;
    info.shortNameHash = state.nameHash;
    info.normalizedTime = normalizedTime;
    info.length = AnimatorInternal::StateLength(data, l, p, stateIndex);
    info.speed = state.speed;
    // A negative index means that no parameter scales the speed, hence a multiplier of 1. The
    // multiplier is reported beside the state's own speed, not folded into it.
    info.speedMultiplier = state.speedParameterIndex >= 0
                               ? data.parameters[static_cast<size_t>(state.speedParameterIndex)].floatValue
                               : 1.0f;
    // A negative entry means the state has no single clip. Such a state is reported as looping if
    // it has a blend tree, and as not looping if it is empty.
    int clip = p.stateClips[static_cast<size_t>(stateIndex)];
    info.loop = clip >= 0 ? data.clips[static_cast<size_t>(clip)].clip->IsLooping() : state.blendTree != nullptr;
    return info;
}
} // namespace

// Returns a default-constructed info when there is no state machine, the layer is out of range or
// the layer has no state; DescribeState indexes without checks and depends on these tests.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    const AnimatorController* machine = _controller ? _controller->Controller() : nullptr;
    if (machine == nullptr || layer < 0 || layer >= static_cast<int>(_data->layers.size()))
        return {};
    const LayerPlayback& p = _data->layers[static_cast<size_t>(layer)];
    if (p.current.state < 0)
        return {};
    return DescribeState(*_data, machine->Layers()[static_cast<size_t>(layer)], p, p.current.state,
                         p.current.normalizedTime);
}

// The target state is reported only while a transition runs, so a leftover value in next isn't
// shown.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const
{
    const AnimatorController* machine = _controller ? _controller->Controller() : nullptr;
    if (machine == nullptr || layer < 0 || layer >= static_cast<int>(_data->layers.size()))
        return {};
    const LayerPlayback& p = _data->layers[static_cast<size_t>(layer)];
    if (!p.inTransition || p.next.state < 0)
        return {};
    return DescribeState(*_data, machine->Layers()[static_cast<size_t>(layer)], p, p.next.state, p.next.normalizedTime);
}

bool Animator::IsInTransition(int layer) const
{
    return layer >= 0 && layer < static_cast<int>(_data->layers.size()) &&
           _data->layers[static_cast<size_t>(layer)].inTransition;
}

// The fraction of the transition that has elapsed: 0.1 s of a 0.25 s transition gives 0.4. Outside
// a transition the result is 0; a transition of zero length counts as complete, which also avoids
// dividing by zero.
float Animator::GetTransitionProgress(int layer) const
{
    if (!IsInTransition(layer))
        return 0.0f;
    const LayerPlayback& p = _data->layers[static_cast<size_t>(layer)];
    return p.transitionDuration > 0.0f ? Mathf::Clamp01(p.transitionElapsed / p.transitionDuration) : 1.0f;
}

bool Animator::HasState(int layer, int stateHash) const
{
    int state = -1;
    return ResolveLayer(stateHash, layer, state) >= 0;
}

// Gives null for a state without a clip of its own, such as a blend tree, as well as for a bad
// layer or a layer with no state.
std::shared_ptr<AnimationClip> Animator::GetCurrentClip(int layer) const
{
    if (layer < 0 || layer >= static_cast<int>(_data->layers.size()))
        return nullptr;
    const LayerPlayback& p = _data->layers[static_cast<size_t>(layer)];
    if (p.current.state < 0)
        return nullptr;
    int clip = p.stateClips[static_cast<size_t>(p.current.state)];
    return clip >= 0 ? _data->clips[static_cast<size_t>(clip)].clip : nullptr;
}

// Counts bound layers, so it is 0 before Bind. GetLayerName and GetLayerIndex read the controller
// itself and can answer earlier.
int Animator::LayerCount() const
{
    return static_cast<int>(_data->layers.size());
}

std::string Animator::GetLayerName(int layer) const
{
    const AnimatorController* machine = _controller ? _controller->Controller() : nullptr;
    if (machine == nullptr || layer < 0 || layer >= static_cast<int>(machine->Layers().size()))
        return {};
    return machine->Layers()[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const
{
    const AnimatorController* machine = _controller ? _controller->Controller() : nullptr;
    if (machine == nullptr)
        return -1;
    for (size_t l = 0; l < machine->Layers().size(); ++l)
        if (machine->Layers()[l].name == layerName)
            return static_cast<int>(l);
    return -1;
}

float Animator::GetLayerWeight(int layer) const
{
    if (layer < 0 || layer >= static_cast<int>(_data->layers.size()))
        return 0.0f;
    return _data->layers[static_cast<size_t>(layer)].weight;
}

// Weights are clamped to 0..1, so 1.5 is stored as 1. Setting layer 0 is ignored without a
// warning, while an index out of range warns if logWarnings is on.
void Animator::SetLayerWeight(int layer, float weight)
{
    if (layer < 0 || layer >= static_cast<int>(_data->layers.size()))
    {
        if (logWarnings)
            Log::Warning("[Animator] '{}': no layer {}", GetGameObject().GetName(), layer);
        return;
    }
    // The base layer always plays in full.
    if (layer > 0)
        _data->layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// --- parameters -----------------------------------------------------------------------------

int Animator::FindParameter(int id) const
{
    // Real parameters are searched before aliases, so an alias whose id equals a parameter's hash
    // never hides that parameter. Among aliases with the same id, the first one added wins.
    const auto& parameters = _data->parameters;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == id)
            return static_cast<int>(i);
    for (const auto& [alias, index] : _data->aliases)
        if (alias == id)
            return index;
    return -1;
}

// Lets a second id reach an existing parameter. The name is resolved to an index now, so the
// parameter must already be bound. The name may itself match an alias, in which case the new one
// refers directly to the underlying parameter.
void Animator::AddParameterAlias(int id, std::string_view parameterName)
{
    int index = FindParameter(StringToHash(parameterName));
    if (index < 0)
    {
        Log::Warning("[Animator] '{}': no parameter '{}' to alias", GetGameObject().GetName(), parameterName);
        return;
    }
    _data->aliases.emplace_back(id, index);
}

namespace
{
// Returns the parameter only if its type fits, and null for a negative index, so callers can pass
// FindParameter's result straight in. With triggerOrBool set, bools and triggers both fit; GetBool
// uses this to read a trigger, while the setters need the exact type.
ParameterValue* Typed(AnimatorData& d, int index, AnimatorControllerParameterType type, bool triggerOrBool = false)
{
    if (index < 0)
        return nullptr;
    ParameterValue& p = d.parameters[static_cast<size_t>(index)];
    if (p.type == type || (triggerOrBool && (p.type == AnimatorControllerParameterType::Bool ||
                                             p.type == AnimatorControllerParameterType::Trigger)))
        return &p;
    return nullptr;
}
} // namespace

// A missing parameter or one of another type reads as 0 without a warning; only the setters warn.
float Animator::GetFloat(int id) const
{
    const ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Float);
    return p != nullptr ? p->floatValue : 0.0f;
}

void Animator::SetFloat(int id, float value)
{
    if (ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Float))
    {
        // A parameter driven by a curve ignores the written value, and does so silently because
        // the parameter does exist.
        if (!p->curveControlled)
            p->floatValue = value;
    }
    else if (logWarnings)
        Log::Warning("[Animator] '{}': no float parameter {}", GetGameObject().GetName(), id);
}

// Moves the value part of the way towards the target, so it is meant to be called repeatedly with
// the time since the last call.
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime)
{
    ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Float);
    if (p == nullptr)
    {
        if (logWarnings)
            Log::Warning("[Animator] '{}': no float parameter {}", GetGameObject().GetName(), id);
        return;
    }
    // Without a positive damping time the formula below could divide by zero, so the value is set
    // outright.
    if (dampTime <= 0.0f || deltaTime <= 0.0f)
    {
        SetFloat(id, value);
        return;
    }
    // Exponential approach: after dampTime about two thirds of the way.
    float k = 1.0f - std::exp(-deltaTime / dampTime);
    // With deltaTime 0.02 and dampTime 0.1, k is 1 - exp(-0.2), about 0.18, so a value of 0
    // heading for 10 becomes about 1.8. Two half steps land where one full step does, which keeps
    // the result independent of the frame rate for a steady target.
    SetFloat(id, p->floatValue + (value - p->floatValue) * k);
}

int Animator::GetInteger(int id) const
{
    const ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Int);
    return p != nullptr ? p->intValue : 0;
}

void Animator::SetInteger(int id, int value)
{
    if (ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Int))
        p->intValue = value;
    else if (logWarnings)
        Log::Warning("[Animator] '{}': no int parameter {}", GetGameObject().GetName(), id);
}

bool Animator::GetBool(int id) const
{
    const ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Bool, true);
    return p != nullptr && p->boolValue;
}

void Animator::SetBool(int id, bool value)
{
    if (ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Bool))
        p->boolValue = value;
    else if (logWarnings)
        Log::Warning("[Animator] '{}': no bool parameter {}", GetGameObject().GetName(), id);
}

// A trigger shares the boolValue field with bools, so GetBool tells whether it is currently set.
void Animator::SetTrigger(int id)
{
    if (ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Trigger))
        p->boolValue = true;
    else if (logWarnings)
        Log::Warning("[Animator] '{}': no trigger {}", GetGameObject().GetName(), id);
}

void Animator::ResetTrigger(int id)
{
    if (ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Trigger))
        p->boolValue = false;
    else if (logWarnings)
        Log::Warning("[Animator] '{}': no trigger {}", GetGameObject().GetName(), id);
}

bool Animator::IsParameterControlledByCurve(int id) const
{
    int index = FindParameter(id);
    return index >= 0 && _data->parameters[static_cast<size_t>(index)].curveControlled;
}

// --- humanoid and IK ------------------------------------------------------------------------

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const
{
    // LastBone is the number of bones, not a bone, so it is rejected along with negative values.
    int index = static_cast<int>(bone);
    if (index < 0 || index >= static_cast<int>(HumanBodyBones::LastBone))
        return nullptr;
    return _humanBones[index].Get();
}

// Overrides a bone from code. The choice is stored apart from the resolved bones, so
// BindHumanBones can apply it again at each rebind.
void Animator::SetHumanBone(HumanBodyBones bone, Transform* transform)
{
    int index = static_cast<int>(bone);
    if (index < 0 || index >= static_cast<int>(HumanBodyBones::LastBone))
        return;
    _humanBonesSetInCode[index] = transform;
    // Dropping an override needs a rebind, because only that looks up the configured path again;
    // the bone returns to that path's transform, or to null without one.
    if (transform == nullptr)
    {
        Rebind();
        return;
    }
    _humanBones[index] = transform;
    // The same measurement BindHumanBones makes, taken from the current pose, so the bone should
    // face the character's forward when it is assigned.
    Vector3 forward = Normalize(Inverse(transform->GetRotation()) * GetTransform().Forward());
    if (bone == HumanBodyBones::Head)
        _data->headLocalForward = forward;
    else if (bone == HumanBodyBones::LeftEye || bone == HumanBodyBones::RightEye)
        _data->eyeLocalForward[bone == HumanBodyBones::LeftEye ? 0 : 1] = forward;
}

// The hips alone decide, so this can be true with no controller set.
bool Animator::IsHuman() const
{
    return _humanBones[static_cast<int>(HumanBodyBones::Hips)].Get() != nullptr;
}

// The goal indexes the array unchecked here and in the other IK accessors, so it must be a real
// enum value. Binding and ResetPlayback don't touch the goals.
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position)
{
    _ikGoals[static_cast<int>(goal)].position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation)
{
    _ikGoals[static_cast<int>(goal)].rotation = rotation;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight)
{
    _ikGoals[static_cast<int>(goal)].positionWeight = Mathf::Clamp01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight)
{
    _ikGoals[static_cast<int>(goal)].rotationWeight = Mathf::Clamp01(weight);
}

void Animator::SetIKHintPosition(AvatarIKGoal goal, const Vector3& position)
{
    _ikGoals[static_cast<int>(goal)].hint = position;
}

void Animator::SetIKHintPositionWeight(AvatarIKGoal goal, float weight)
{
    _ikGoals[static_cast<int>(goal)].hintWeight = Mathf::Clamp01(weight);
}

Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const
{
    return _ikGoals[static_cast<int>(goal)].position;
}

Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const
{
    return _ikGoals[static_cast<int>(goal)].rotation;
}

float Animator::GetIKPositionWeight(AvatarIKGoal goal) const
{
    return _ikGoals[static_cast<int>(goal)].positionWeight;
}

float Animator::GetIKRotationWeight(AvatarIKGoal goal) const
{
    return _ikGoals[static_cast<int>(goal)].rotationWeight;
}

void Animator::SetLookAtPosition(const Vector3& position)
{
    _lookAt.position = position;
}

// Each factor is clamped to 0..1 separately; they aren't normalized against one another, so body,
// head and eyes may all be 1.
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight)
{
    _lookAt.weight = Mathf::Clamp01(weight);
    _lookAt.bodyWeight = Mathf::Clamp01(bodyWeight);
    _lookAt.headWeight = Mathf::Clamp01(headWeight);
    _lookAt.eyesWeight = Mathf::Clamp01(eyesWeight);
    _lookAt.clampWeight = Mathf::Clamp01(clampWeight);
}

// --- evaluation -----------------------------------------------------------------------------

void Animator::Evaluate(float deltaTime)
{
    // A false result means there is nothing to sample, so the other two steps must be skipped as
    // well.
    if (!BeginEvaluate(deltaTime))
        return;
    SamplePose();
    EndEvaluate(deltaTime);
}

// Does the work that must precede sampling: rebinding, the visibility test and advancing the state
// machines. Returns false if there is nothing to play or the animator is culled completely, and
// then SamplePose and EndEvaluate must not be called.
bool Animator::BeginEvaluate(float deltaTime)
{
    if (!_controller)
        return false;
    if (_boundController != _controller.get() || _boundVersion != _controller->Version())
        Rebind();
    if (_controller->Controller() == nullptr || _data->layers.empty())
        return false;
    AnimatorData& d = *_data;
    // Visible means that the mode ignores culling or at least one renderer is seen; the loop stops
    // at the first. An animator without renderers therefore counts as invisible in both culling
    // modes.
    _visible = cullingMode == AnimatorCullingMode::AlwaysAnimate;
    for (size_t i = 0; i < d.renderers.size() && !_visible; ++i)
        _visible = d.renderers[i] && d.renderers[i]->IsVisible();
    // Leaves before the state machines advance, so a completely culled animator stands still in
    // time and resumes where it stopped. With CullUpdateTransforms time goes on, and EndEvaluate
    // merely skips the bones.
    if (!_visible && cullingMode == AnimatorCullingMode::CullCompletely)
        return false;
    _hasPlayed = true;
    RefreshReceivers();
    // Only the state machines get the scaled time. With speed 2 and a step of 0.02 they advance by
    // 0.04, while EndEvaluate still passes 0.02 to ApplyRootMotion.
    UpdateStateMachines(deltaTime * speed);
    return true;
}

// Works from _data and the controller alone and writes no bones itself, which is what allows it to
// run in a job. Both pointers are dereferenced unchecked, on the strength of BeginEvaluate having
// returned true.
void Animator::SamplePose()
{
    PoseSampler sampler(*_data, *_controller->Controller());
    sampler.Sample();
}

// Applies the sampled result. Pass the same unscaled deltaTime that BeginEvaluate was given.
void Animator::EndEvaluate(float deltaTime)
{
    const AnimatorData& d = *_data;
    // Comes before the IK pass, since writing the pose afterwards would overwrite the bones that
    // IK adjusted.
    if (_visible)
        WritePose();
    // Runs even when the animator is invisible, so under CullUpdateTransforms a character keeps
    // its root motion off screen.
    ApplyRootMotion(deltaTime);
    if (_visible && d.anyIKPass)
        RunIKPass();
    // Last, so that event handlers run after this evaluation's pose, root motion and IK are in
    // place.
    DispatchEvents();
}

} // namespace Engine
