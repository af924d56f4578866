#include "engine/animation/Animator.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/animation/IAnimatorIKReceiver.h"
#include "engine/animation/IAnimatorMoveReceiver.h"
#include "engine/animation/internal/AnimatorData.h"
#include "engine/animation/internal/TwoBoneIKSolver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SerializationError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Animator)

namespace
{

constexpr float MinLength = 1e-4f;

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

bool InMask(const std::string& path, const std::vector<std::string>& mask)
{
    if (mask.empty())
        return true;
    for (const std::string& m : mask)
        if (path == m || (path.size() > m.size() && path.compare(0, m.size(), m) == 0 && path[m.size()] == '/') ||
            m.empty())
            return true;
    return false;
}

Quaternion ReadQuaternion(const float* v)
{
    return Quaternion(v[3], v[0], v[1], v[2]);
}

// Slerp, with a normalised lerp for rotations a few degrees apart (where the two agree).
Quaternion BlendRotation(const Quaternion& a, const Quaternion& b, float t)
{
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = dot < 0.0f ? -1.0f : 1.0f;
    if (dot * sign <= 0.996f)
        return Slerp(a, b, t);
    Quaternion q(a.w + (b.w * sign - a.w) * t, a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                 a.z + (b.z * sign - a.z) * t);
    float inverse = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quaternion(q.w * inverse, q.x * inverse, q.y * inverse, q.z * inverse);
}

void WriteQuaternion(const Quaternion& q, float* v)
{
    v[0] = q.x;
    v[1] = q.y;
    v[2] = q.z;
    v[3] = q.w;
}

// "a/b/c" from `root` down to `bone`; empty for the root itself or a bone outside it.
std::string RelativePath(const Transform& root, const Transform& bone)
{
    std::string path;
    for (const Transform* t = &bone; t != nullptr && t != &root; t = t->GetParent())
        path = path.empty() ? t->GetGameObject().GetName() : t->GetGameObject().GetName() + "/" + path;
    return path;
}

// A local value reflected left to right (across the parent's YZ plane): for rigs whose left and
// right bones have mirrored axes, as built by our tools.
void MirrorValue(ChannelKind kind, float* v)
{
    if (kind == ChannelKind::Position)
        v[0] = -v[0];
    else if (kind == ChannelKind::Rotation)
    {
        v[1] = -v[1];
        v[2] = -v[2];
    }
}

// Clip time (seconds) of a normalised time.
float ClipTime(const BoundClip& clip, float normalizedTime, bool loop)
{
    if (loop)
    {
        float fraction = normalizedTime - std::floor(normalizedTime);
        return fraction * clip.length;
    }
    return Mathf::Clamp01(normalizedTime) * clip.length;
}

// Root motion of one clip between two clip times of one pass (no wrap), in the body's frame at `from`.
void RootSegment(const AnimationClip& clip, const BoundClip& bound, float from, float to, Vector3& position,
                 Quaternion& rotation)
{
    float a[4];
    float b[4];
    Quaternion rotationFrom = Quaternions::Identity;
    Quaternion rotationTo = Quaternions::Identity;
    if (bound.rootRotationCurve >= 0)
    {
        const ClipCurve& curve = clip.Curves()[static_cast<size_t>(bound.rootRotationCurve)];
        curve.Sample(from, a);
        curve.Sample(to, b);
        rotationFrom = ReadQuaternion(a);
        rotationTo = ReadQuaternion(b);
    }
    Vector3 move(0.0f);
    if (bound.rootPositionCurve >= 0)
    {
        const ClipCurve& curve = clip.Curves()[static_cast<size_t>(bound.rootPositionCurve)];
        curve.Sample(from, a);
        curve.Sample(to, b);
        move = Vector3(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    }
    Quaternion inverseFrom = Inverse(rotationFrom);
    position = inverseFrom * move;
    rotation = NormalizeQuaternion(inverseFrom * rotationTo);
}

} // namespace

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
    if (speed < 0.0f || !std::isfinite(speed))
        archive.Fail("speed", "must be a number of at least 0");
    for (const auto& [bone, path] : _humanBonePaths)
        if (!ParseHumanBodyBone(bone))
            archive.Fail("humanBones", "unknown bone '" + bone + "'");
    AssetDatabase* assets = archive.Context().Assets;
    if (assets == nullptr)
        return;
    if (!_avatarPath.Empty())
    {
        try
        {
            const nlohmann::json& avatar = assets->LoadJson(_avatarPath.Path);
            auto bones = avatar.find("humanBones");
            if (!avatar.is_object() || bones == avatar.end() || !bones->is_object())
                archive.Fail("avatar", "'" + _avatarPath.Path + "' needs a 'humanBones' object");
            for (auto it = bones->begin(); it != bones->end(); ++it)
            {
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

void Animator::OnEnable()
{
    if (!keepAnimatorStateOnDisable && _hasPlayed)
        ResetPlayback();
    AnimationSystem::Of(GetRuntime()).Register(*this);
    _registered = true;
}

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

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller)
{
    bool sameMachine = controller && _controller && controller->Controller() == _controller->Controller();
    _controller = std::move(controller);
    if (sameMachine)
    {
        // An override over the same state machine keeps the layers playing where they are.
        std::vector<LayerPlayback> layers = _data->layers;
        std::vector<ParameterValue> parameters = _data->parameters;
        Bind();
        for (size_t l = 0; l < layers.size() && l < _data->layers.size(); ++l)
        {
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

void Animator::Rebind()
{
    std::vector<LayerPlayback> layers = _data->layers;
    std::vector<ParameterValue> parameters = _data->parameters;
    const RuntimeAnimatorController* before = _boundController;
    Bind();
    if (before != nullptr && before == _boundController)
    {
        for (size_t l = 0; l < layers.size() && l < _data->layers.size(); ++l)
        {
            layers[l].stateClips = _data->layers[l].stateClips;
            layers[l].stateTreeClips = _data->layers[l].stateTreeClips;
            _data->layers[l] = std::move(layers[l]);
        }
        _data->parameters = std::move(parameters);
    }
}

bool Animator::IsInitialized() const
{
    return _controller != nullptr && _boundController == _controller.get() && _boundVersion == _controller->Version();
}

void Animator::Bind()
{
    AnimatorData& d = *_data;
    Transform& self = GetTransform();

    // Humanoid bones first, so they exist even without a controller.
    for (auto& bone : _humanBones)
        bone.Reset();
    for (const auto& [name, path] : _humanBonePaths)
        if (auto bone = ParseHumanBodyBone(name))
        {
            Transform* t = path.empty() ? &self : self.Find(path);
            if (t == nullptr)
                Log::Warning("[Animator] '{}': bone '{}' not found at '{}'", GetGameObject().GetName(), name, path);
            _humanBones[static_cast<int>(*bone)] = t;
        }
    for (int b = 0; b < static_cast<int>(HumanBodyBones::LastBone); ++b)
        if (Transform* t = _humanBonesSetInCode[b].Get())
            _humanBones[b] = t;
    if (Transform* head = _humanBones[static_cast<int>(HumanBodyBones::Head)].Get())
        d.headLocalForward = Normalize(Inverse(head->GetRotation()) * self.Forward());
    for (int e = 0; e < 2; ++e)
        if (Transform* eye =
                _humanBones[static_cast<int>(e == 0 ? HumanBodyBones::LeftEye : HumanBodyBones::RightEye)].Get())
            d.eyeLocalForward[e] = Normalize(Inverse(eye->GetRotation()) * self.Forward());

    ++d.bindCount;
    d.channels.clear();
    d.defaults.clear();
    d.clips.clear();
    d.layers.clear();
    d.parameters.clear();
    d.rootPositionChannel = -1;
    d.rootRotationChannel = -1;
    d.renderers.clear();
    for (Renderer* renderer : GetGameObject().GetComponentsInChildren<Renderer>(true))
        d.renderers.emplace_back(renderer);
    d.receiverSignature = static_cast<size_t>(-1);
    _boundController = _controller.get();
    _boundVersion = _controller ? _controller->Version() : 0;
    const AnimatorController* machine = _controller ? _controller->Controller() : nullptr;
    if (machine == nullptr)
        return;
    const auto& layers = machine->Layers();
    const size_t layerCount = layers.size();

    auto addChannel = [&](ChannelKind kind, int width, const float* defaults, const std::string& path)
    {
        AnimatorChannel channel;
        channel.kind = kind;
        channel.width = width;
        channel.offset = static_cast<int>(d.defaults.size());
        d.defaults.insert(d.defaults.end(), defaults, defaults + width);
        channel.inLayer.resize(layerCount);
        for (size_t l = 0; l < layerCount; ++l)
            channel.inLayer[l] = kind == ChannelKind::Float || InMask(path, layers[l].mask);
        d.channels.push_back(std::move(channel));
        return static_cast<int>(d.channels.size()) - 1;
    };
    auto findChannel = [&](ChannelKind kind, const void* target, int index)
    {
        for (size_t c = 0; c < d.channels.size(); ++c)
        {
            const AnimatorChannel& ch = d.channels[c];
            if (ch.kind != kind || ch.index != index)
                continue;
            if ((kind == ChannelKind::BlendShape && ch.renderer == target) ||
                (kind != ChannelKind::BlendShape && kind != ChannelKind::Float && ch.transform == target) ||
                kind == ChannelKind::Float)
                return static_cast<int>(c);
        }
        return -1;
    };

    // The channel of one local value of a bone, made with the bone's current value as its bind pose.
    auto transformChannel = [&](ChannelKind kind, Transform* target, const std::string& path)
    {
        int channel = findChannel(kind, target, -1);
        if (channel >= 0)
            return channel;
        float values[4];
        if (kind == ChannelKind::Position)
        {
            const Vector3& p = target->GetLocalPosition();
            values[0] = p.x, values[1] = p.y, values[2] = p.z;
        }
        else if (kind == ChannelKind::Scale)
        {
            const Vector3& scale = target->GetLocalScale();
            values[0] = scale.x, values[1] = scale.y, values[2] = scale.z;
        }
        else
            WriteQuaternion(target->GetLocalRotation(), values);
        channel = addChannel(kind, kind == ChannelKind::Rotation ? 4 : 3, values, path);
        d.channels[static_cast<size_t>(channel)].transform = target;
        d.channels[static_cast<size_t>(channel)].path = path;
        return channel;
    };

    for (const AnimatorControllerParameter& p : machine->Parameters())
    {
        ParameterValue value;
        value.hash = p.nameHash;
        value.type = p.type;
        value.floatValue = p.defaultFloat;
        value.intValue = p.defaultInt;
        value.boolValue = p.defaultBool;
        d.parameters.push_back(value);
    }

    auto bindClip = [&](const std::shared_ptr<AnimationClip>& original) -> int
    {
        std::shared_ptr<AnimationClip> clip = _controller->ResolveClip(original);
        if (!clip)
            return -1;
        for (size_t i = 0; i < d.clips.size(); ++i)
            if (d.clips[i].clip == clip)
                return static_cast<int>(i);
        BoundClip bound;
        bound.clip = clip;
        bound.length = std::max(clip->Length(), MinLength);
        const auto curves = clip->Curves();
        bound.curveChannels.assign(curves.size(), -1);
        for (size_t i = 0; i < curves.size(); ++i)
        {
            const ClipCurve& curve = curves[i];
            if (clip->HasRootMotion() && curve.path.empty() &&
                (curve.property == ClipProperty::LocalPosition || curve.property == ClipProperty::LocalRotation))
            {
                const float zero[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                if (curve.property == ClipProperty::LocalPosition)
                {
                    bound.rootPositionCurve = static_cast<int>(i);
                    if (d.rootPositionChannel < 0)
                        d.rootPositionChannel = addChannel(ChannelKind::RootPosition, 3, zero, "");
                }
                else
                {
                    bound.rootRotationCurve = static_cast<int>(i);
                    if (d.rootRotationChannel < 0)
                        d.rootRotationChannel = addChannel(ChannelKind::RootRotation, 4, zero, "");
                }
                continue;
            }
            Transform* target = curve.path.empty() ? &self : self.Find(curve.path);
            int channel = -1;
            switch (curve.property)
            {
            case ClipProperty::LocalPosition:
            case ClipProperty::LocalRotation:
            case ClipProperty::LocalScale:
            {
                if (target == nullptr)
                    break;
                ChannelKind kind = curve.property == ClipProperty::LocalPosition   ? ChannelKind::Position
                                   : curve.property == ClipProperty::LocalRotation ? ChannelKind::Rotation
                                                                                   : ChannelKind::Scale;
                channel = transformChannel(kind, target, curve.path);
                break;
            }
            case ClipProperty::BlendShape:
            {
                auto* renderer =
                    target != nullptr ? target->GetGameObject().GetComponent<SkinnedMeshRenderer>() : nullptr;
                std::shared_ptr<Mesh> mesh = renderer != nullptr ? renderer->SharedMesh() : nullptr;
                int shape = mesh ? mesh->GetBlendShapeIndex(curve.name) : -1;
                if (shape < 0)
                    break;
                channel = findChannel(ChannelKind::BlendShape, renderer, shape);
                if (channel < 0)
                {
                    float value = renderer->GetBlendShapeWeight(shape);
                    channel = addChannel(ChannelKind::BlendShape, 1, &value, curve.path);
                    d.channels[static_cast<size_t>(channel)].renderer = renderer;
                    d.channels[static_cast<size_t>(channel)].index = shape;
                }
                break;
            }
            case ClipProperty::Float:
            {
                int parameter = -1;
                for (size_t p = 0; p < machine->Parameters().size(); ++p)
                    if (machine->Parameters()[p].name == curve.name &&
                        machine->Parameters()[p].type == AnimatorControllerParameterType::Float)
                        parameter = static_cast<int>(p);
                if (parameter < 0)
                    break;
                channel = findChannel(ChannelKind::Float, nullptr, parameter);
                if (channel < 0)
                {
                    float value = d.parameters[static_cast<size_t>(parameter)].floatValue;
                    channel = addChannel(ChannelKind::Float, 1, &value, curve.path);
                    d.channels[static_cast<size_t>(channel)].index = parameter;
                    d.parameters[static_cast<size_t>(parameter)].curveControlled = true;
                }
                break;
            }
            }
            bound.curveChannels[i] = channel;
        }
        d.clips.push_back(std::move(bound));
        return static_cast<int>(d.clips.size()) - 1;
    };

    d.anyIKPass = false;
    size_t maxMotions = 2;
    for (size_t l = 0; l < layerCount; ++l)
    {
        const AnimatorControllerLayer& layer = layers[l];
        LayerPlayback playback;
        playback.weight = l == 0 ? 1.0f : layer.defaultWeight;
        for (const AnimatorState& state : layer.states)
        {
            playback.stateClips.push_back(state.clip ? bindClip(state.clip) : -1);
            std::vector<int> tree;
            if (state.blendTree)
                for (const BlendTreeChild& child : state.blendTree->children)
                    tree.push_back(bindClip(child.clip));
            maxMotions = std::max(maxMotions, 2 * std::max<size_t>(tree.size(), 1));
            playback.stateTreeClips.push_back(std::move(tree));
        }
        playback.current.state = layer.states.empty() ? -1 : layer.defaultState;
        playback.current.entered = true;
        d.anyIKPass = d.anyIKPass || layer.ikPass;
        d.layers.push_back(std::move(playback));
    }
    // Mirrored states: every bone channel gets its counterpart on the other side (the humanoid
    // map's Left/Right pair, else the path with "Left" and "Right" swapped), or itself.
    bool anyMirror = false;
    for (const AnimatorControllerLayer& layer : layers)
        for (const AnimatorState& state : layer.states)
            anyMirror = anyMirror || state.mirror || state.mirrorParameterIndex >= 0;
    for (size_t c = 0; c < d.channels.size(); ++c)
        d.channels[c].mirror = static_cast<int>(c);
    if (anyMirror)
    {
        const size_t bound = d.channels.size();
        for (size_t c = 0; c < bound; ++c)
        {
            AnimatorChannel& channel = d.channels[c];
            if (channel.transform == nullptr || channel.mirror != static_cast<int>(c))
                continue;
            Transform* other = nullptr;
            std::string otherPath;
            for (int b = 0; b < static_cast<int>(HumanBodyBones::LastBone) && other == nullptr; ++b)
                if (_humanBones[b].Get() == channel.transform)
                {
                    std::string_view name = HumanBodyBoneName(static_cast<HumanBodyBones>(b));
                    std::string swapped = name.starts_with("Left")    ? "Right" + std::string(name.substr(4))
                                          : name.starts_with("Right") ? "Left" + std::string(name.substr(5))
                                                                      : std::string();
                    if (auto pair = ParseHumanBodyBone(swapped))
                        other = _humanBones[static_cast<int>(*pair)].Get();
                    otherPath = other != nullptr ? RelativePath(self, *other) : std::string();
                }
            if (other == nullptr)
            {
                otherPath = channel.path;
                for (size_t at = 0; at < otherPath.size(); ++at)
                    if (otherPath.compare(at, 4, "Left") == 0)
                    {
                        otherPath.replace(at, 4, "Right");
                        at += 4;
                    }
                    else if (otherPath.compare(at, 5, "Right") == 0)
                    {
                        otherPath.replace(at, 5, "Left");
                        at += 3;
                    }
                if (otherPath != channel.path)
                    other = otherPath.empty() ? &self : self.Find(otherPath);
            }
            if (other == nullptr || other == channel.transform)
                continue;
            ChannelKind kind = channel.kind;
            std::string path = otherPath;
            int pair = transformChannel(kind, other, path);
            d.channels[c].mirror = pair;
            d.channels[static_cast<size_t>(pair)].mirror = static_cast<int>(c);
        }
    }
    d.result = d.defaults;
    d.layerSum.assign(d.defaults.size(), 0.0f);
    d.channelWeight.assign(d.channels.size(), 0.0f);
    d.scratch.assign(4, 0.0f);
    d.motions.clear();
    d.motions.reserve(maxMotions);
    d.events.clear();
    d.events.reserve(16);
}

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
        p.current.state = layer.states.empty() ? -1 : layer.defaultState;
        p.current.entered = true;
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

int Animator::ResolveLayer(int stateHash, int layer, int& stateIndex) const
{
    stateIndex = -1;
    const AnimatorController* machine = _controller ? _controller->Controller() : nullptr;
    if (machine == nullptr)
        return -1;
    const auto& layers = machine->Layers();
    int first = layer < 0 ? 0 : layer;
    int last = layer < 0 ? static_cast<int>(layers.size()) - 1 : layer;
    if (layer >= static_cast<int>(layers.size()))
        return -1;
    for (int l = first; l <= last; ++l)
    {
        const auto& states = layers[static_cast<size_t>(l)].states;
        for (size_t s = 0; s < states.size(); ++s)
            if (states[s].nameHash == stateHash || states[s].fullPathHash == stateHash)
            {
                stateIndex = static_cast<int>(s);
                return l;
            }
    }
    return -1;
}

namespace
{
// Length in seconds of one loop of a state, from its bound clips.
float StateLength(const AnimatorData& d, const AnimatorControllerLayer& layer, const LayerPlayback& playback, int state,
                  const std::vector<float>* treeWeights = nullptr)
{
    if (state < 0)
        return 1.0f;
    int clip = playback.stateClips[static_cast<size_t>(state)];
    if (clip >= 0)
        return d.clips[static_cast<size_t>(clip)].length;
    const auto& tree = playback.stateTreeClips[static_cast<size_t>(state)];
    if (tree.empty())
        return 1.0f;
    const BlendTree& blendTree = *layer.states[static_cast<size_t>(state)].blendTree;
    float total = 0.0f;
    float weights = 0.0f;
    for (size_t i = 0; i < tree.size(); ++i)
    {
        float w = treeWeights != nullptr ? (*treeWeights)[i] : 1.0f / static_cast<float>(tree.size());
        if (tree[i] < 0 || w <= 0.0f)
            continue;
        float scale =
            std::abs(blendTree.children[i].timeScale) > 1e-6f ? std::abs(blendTree.children[i].timeScale) : 1.0f;
        total += w * d.clips[static_cast<size_t>(tree[i])].length / scale;
        weights += w;
    }
    return weights > 0.0f ? std::max(total / weights, MinLength) : 1.0f;
}
} // namespace

void Animator::StartState(int layer, int state, float normalizedTime, bool keepWhenPlaying)
{
    LayerPlayback& p = _data->layers[static_cast<size_t>(layer)];
    if (keepWhenPlaying && !p.inTransition && p.current.state == state)
        return;
    float start = keepWhenPlaying ? 0.0f : normalizedTime;
    if (keepWhenPlaying && p.inTransition && p.next.state == state)
        start = p.next.normalizedTime;
    p.inTransition = false;
    p.next = StatePlayback{};
    p.current.state = state;
    p.current.normalizedTime = start;
    p.current.previousNormalizedTime = start;
    p.current.entered = true;
}

void Animator::Play(int stateHash, int layer, float normalizedTime)
{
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
    if (fixedTime == KeepTime)
    {
        StartState(l, state, 0.0f, true);
        return;
    }
    const AnimatorControllerLayer& layerData = _controller->Controller()->Layers()[static_cast<size_t>(l)];
    float length = StateLength(*_data, layerData, _data->layers[static_cast<size_t>(l)], state);
    StartState(l, state, fixedTime / length, false);
}

void Animator::StartTransition(int layer, int state, float duration, bool fixedDuration, float offset,
                               bool offsetIsFixed, float transitionTime)
{
    AnimatorData& d = *_data;
    LayerPlayback& p = d.layers[static_cast<size_t>(layer)];
    const AnimatorControllerLayer& layerData = _controller->Controller()->Layers()[static_cast<size_t>(layer)];
    // Interrupting a cross-fade: the state with the larger share becomes the one left.
    if (p.inTransition && p.transitionDuration > 0.0f && p.transitionElapsed / p.transitionDuration >= 0.5f)
        p.current = p.next;
    p.inTransition = false;
    float sourceLength = StateLength(d, layerData, p, p.current.state);
    float seconds = fixedDuration ? duration : duration * sourceLength;
    float targetLength = StateLength(d, layerData, p, state);
    float start = offsetIsFixed ? offset / targetLength : offset;
    if (seconds <= 0.0f || p.current.state < 0)
    {
        StartState(layer, state, start, false);
        return;
    }
    p.next = StatePlayback{};
    p.next.state = state;
    p.next.normalizedTime = start;
    p.next.previousNormalizedTime = start;
    p.next.entered = true;
    p.inTransition = true;
    p.transitionDuration = seconds;
    p.transitionElapsed = Mathf::Clamp01(transitionTime) * seconds;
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
    info.length = StateLength(data, l, p, stateIndex);
    info.speed = state.speed;
    info.speedMultiplier = state.speedParameterIndex >= 0
                               ? data.parameters[static_cast<size_t>(state.speedParameterIndex)].floatValue
                               : 1.0f;
    int clip = p.stateClips[static_cast<size_t>(stateIndex)];
    info.loop = clip >= 0 ? data.clips[static_cast<size_t>(clip)].clip->IsLooping() : state.blendTree != nullptr;
    return info;
}
} // namespace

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

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const
{
    const AnimatorController* machine = _controller ? _controller->Controller() : nullptr;
    if (machine == nullptr || layer < 0 || layer >= static_cast<int>(_data->layers.size()))
        return {};
    const LayerPlayback& p = _data->layers[static_cast<size_t>(layer)];
    if (!p.inTransition || p.next.state < 0)
        return {};
    return DescribeState(*_data, machine->Layers()[static_cast<size_t>(layer)], p, p.next.state,
                         p.next.normalizedTime);
}

bool Animator::IsInTransition(int layer) const
{
    return layer >= 0 && layer < static_cast<int>(_data->layers.size()) &&
           _data->layers[static_cast<size_t>(layer)].inTransition;
}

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
    const auto& parameters = _data->parameters;
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == id)
            return static_cast<int>(i);
    for (const auto& [alias, index] : _data->aliases)
        if (alias == id)
            return index;
    return -1;
}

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

float Animator::GetFloat(int id) const
{
    const ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Float);
    return p != nullptr ? p->floatValue : 0.0f;
}

void Animator::SetFloat(int id, float value)
{
    if (ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Float))
    {
        if (!p->curveControlled)
            p->floatValue = value;
    }
    else if (logWarnings)
        Log::Warning("[Animator] '{}': no float parameter {}", GetGameObject().GetName(), id);
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime)
{
    ParameterValue* p = Typed(*_data, FindParameter(id), AnimatorControllerParameterType::Float);
    if (p == nullptr)
    {
        if (logWarnings)
            Log::Warning("[Animator] '{}': no float parameter {}", GetGameObject().GetName(), id);
        return;
    }
    if (dampTime <= 0.0f || deltaTime <= 0.0f)
    {
        SetFloat(id, value);
        return;
    }
    // Exponential approach: after dampTime about two thirds of the way.
    float k = 1.0f - std::exp(-deltaTime / dampTime);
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
    int index = static_cast<int>(bone);
    if (index < 0 || index >= static_cast<int>(HumanBodyBones::LastBone))
        return nullptr;
    return _humanBones[index].Get();
}

void Animator::SetHumanBone(HumanBodyBones bone, Transform* transform)
{
    int index = static_cast<int>(bone);
    if (index < 0 || index >= static_cast<int>(HumanBodyBones::LastBone))
        return;
    _humanBonesSetInCode[index] = transform;
    if (transform == nullptr)
    {
        Rebind();
        return;
    }
    _humanBones[index] = transform;
    Vector3 forward = Normalize(Inverse(transform->GetRotation()) * GetTransform().Forward());
    if (bone == HumanBodyBones::Head)
        _data->headLocalForward = forward;
    else if (bone == HumanBodyBones::LeftEye || bone == HumanBodyBones::RightEye)
        _data->eyeLocalForward[bone == HumanBodyBones::LeftEye ? 0 : 1] = forward;
}

bool Animator::IsHuman() const
{
    return _humanBones[static_cast<int>(HumanBodyBones::Hips)].Get() != nullptr;
}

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

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight)
{
    _lookAt.weight = Mathf::Clamp01(weight);
    _lookAt.bodyWeight = Mathf::Clamp01(bodyWeight);
    _lookAt.headWeight = Mathf::Clamp01(headWeight);
    _lookAt.eyesWeight = Mathf::Clamp01(eyesWeight);
    _lookAt.clampWeight = Mathf::Clamp01(clampWeight);
}

void Animator::RunIK()
{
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
            int bodyCount = 0;
            for (HumanBodyBones b : body)
                bodyCount += GetBoneTransform(b) != nullptr ? 1 : 0;
            float maxAngle = (1.0f - _lookAt.clampWeight) * 180.0f;
            // Turns `bone` by `share` of the angle between where `eye` looks and the target.
            auto turnToward = [&](Transform& bone, const Transform& eye, const Vector3& localForward, float share)
            {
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

// --- evaluation -----------------------------------------------------------------------------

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

namespace
{

bool ConditionHolds(const AnimatorCondition& c, const ParameterValue& p)
{
    switch (c.mode)
    {
    case AnimatorConditionMode::If:
        return p.boolValue;
    case AnimatorConditionMode::IfNot:
        return !p.boolValue;
    case AnimatorConditionMode::Greater:
        return p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.intValue) > c.threshold
                                                              : p.floatValue > c.threshold;
    case AnimatorConditionMode::Less:
        return p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.intValue) < c.threshold
                                                              : p.floatValue < c.threshold;
    case AnimatorConditionMode::Equals:
        return p.intValue == static_cast<int>(c.threshold);
    case AnimatorConditionMode::NotEqual:
        return p.intValue != static_cast<int>(c.threshold);
    }
    return false;
}

// Exit time crossed between two normalised times: below 1 it recurs each loop.
bool ExitTimeReached(float exitTime, float previous, float now, bool entered)
{
    if (exitTime < 1.0f)
    {
        float k = std::floor(previous - exitTime);
        float next = exitTime + k + 1.0f; // first recurrence after `previous`
        if (entered && exitTime + k == previous)
            next = previous;
        return next <= now;
    }
    return (previous < exitTime || (entered && previous == exitTime)) && now >= exitTime;
}

// Weights of a blend tree's children for its parameters, into `weights`.
void BlendTreeWeights(const BlendTree& tree, const std::vector<ParameterValue>& parameters, std::vector<float>& weights)
{
    const size_t n = tree.children.size();
    weights.assign(n, 0.0f);
    float x = tree.parameterIndex >= 0 ? parameters[static_cast<size_t>(tree.parameterIndex)].floatValue : 0.0f;
    if (tree.type == BlendTreeType::Simple1D)
    {
        if (x <= tree.children.front().threshold)
        {
            weights.front() = 1.0f;
            return;
        }
        if (x >= tree.children.back().threshold)
        {
            weights.back() = 1.0f;
            return;
        }
        for (size_t i = 0; i + 1 < n; ++i)
        {
            float a = tree.children[i].threshold;
            float b = tree.children[i + 1].threshold;
            if (x >= a && x <= b)
            {
                float t = b > a ? (x - a) / (b - a) : 0.0f;
                weights[i] = 1.0f - t;
                weights[i + 1] = t;
                return;
            }
        }
        return;
    }
    // 2D: gradient bands in cartesian space; each child's weight is its smallest band value.
    float y = tree.parameterYIndex >= 0 ? parameters[static_cast<size_t>(tree.parameterYIndex)].floatValue : 0.0f;
    Vector2 p(x, y);
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        Vector2 pi = tree.children[i].position;
        float w = 1.0f;
        for (size_t j = 0; j < n; ++j)
        {
            if (i == j)
                continue;
            Vector2 pij = tree.children[j].position - pi;
            float lengthSquared = Dot(pij, pij);
            if (lengthSquared < 1e-10f)
                continue;
            float h = 1.0f - Dot(p - pi, pij) / lengthSquared;
            w = std::min(w, h);
        }
        weights[i] = std::max(w, 0.0f);
        total += weights[i];
    }
    if (total > 0.0f)
        for (float& w : weights)
            w /= total;
    else
        weights[0] = 1.0f;
}

} // namespace

void Animator::UpdateStateMachines(float deltaTime)
{
    AnimatorData& d = *_data;
    const AnimatorController& machine = *_controller->Controller();
    for (size_t l = 0; l < d.layers.size(); ++l)
    {
        LayerPlayback& p = d.layers[l];
        const AnimatorControllerLayer& layer = machine.Layers()[l];
        if (p.current.state < 0)
            continue;
        auto advance = [&](StatePlayback& s)
        {
            const AnimatorState& state = layer.states[static_cast<size_t>(s.state)];
            float multiplier = state.speedParameterIndex >= 0
                                   ? d.parameters[static_cast<size_t>(state.speedParameterIndex)].floatValue
                                   : 1.0f;
            float length = StateLength(d, layer, p, s.state);
            if (!s.entered)
                s.previousNormalizedTime = s.normalizedTime;
            s.normalizedTime += deltaTime * state.speed * multiplier / length;
        };
        advance(p.current);
        if (p.inTransition)
        {
            advance(p.next);
            p.transitionElapsed += deltaTime;
            if (p.transitionElapsed >= p.transitionDuration)
            {
                // The state entered takes over; its events keep their interval this evaluation.
                p.current = p.next;
                p.next = StatePlayback{};
                p.inTransition = false;
            }
        }
        if (p.inTransition)
            continue;
        // Transitions out of the current state: any-state first, then the state's own, in order.
        auto tryTransitions = [&](const std::vector<AnimatorStateTransition>& transitions, bool anyState)
        {
            for (const AnimatorStateTransition& t : transitions)
            {
                if (t.destinationIndex < 0 ||
                    (anyState && !t.canTransitionToSelf && t.destinationIndex == p.current.state))
                    continue; // unresolved (a code-built controller without Finish) or to itself
                if (t.hasExitTime && !ExitTimeReached(t.exitTime, p.current.previousNormalizedTime,
                                                      p.current.normalizedTime, p.current.entered))
                    continue;
                bool holds = true;
                for (const AnimatorCondition& c : t.conditions)
                    holds = holds && c.parameterIndex >= 0 &&
                            ConditionHolds(c, d.parameters[static_cast<size_t>(c.parameterIndex)]);
                if (!holds)
                    continue;
                // Triggers are used up by the transition they fire.
                for (const AnimatorCondition& c : t.conditions)
                {
                    ParameterValue& value = d.parameters[static_cast<size_t>(c.parameterIndex)];
                    if (value.type == AnimatorControllerParameterType::Trigger)
                        value.boolValue = false;
                }
                StartTransition(static_cast<int>(l), t.destinationIndex, t.duration, t.fixedDuration, t.offset, false,
                                0.0f);
                return true;
            }
            return false;
        };
        if (!tryTransitions(layer.anyStateTransitions, true))
            tryTransitions(layer.states[static_cast<size_t>(p.current.state)].transitions, false);
    }
}

void Animator::SamplePose()
{
    AnimatorData& d = *_data;
    const AnimatorController& machine = *_controller->Controller();
    std::copy(d.defaults.begin(), d.defaults.end(), d.result.begin());
    d.events.clear();
    static thread_local std::vector<float> treeWeights;
    for (size_t l = 0; l < d.layers.size(); ++l)
    {
        LayerPlayback& p = d.layers[l];
        const AnimatorControllerLayer& layer = machine.Layers()[l];
        float layerWeight = l == 0 ? 1.0f : p.weight;
        if (p.current.state < 0)
            continue;
        // Motions of this layer: the current state, and the next during a cross-fade.
        d.motions.clear();
        float transition = p.inTransition && p.transitionDuration > 0.0f
                               ? Mathf::Clamp01(p.transitionElapsed / p.transitionDuration)
                               : 0.0f;
        // A state is "entered" (its start-time events still due) until it is first sampled.
        auto addState = [&](StatePlayback& s, float weight)
        {
            if (weight <= 0.0f)
                return;
            const bool fromStart = s.entered;
            s.entered = false;
            const AnimatorState& state = layer.states[static_cast<size_t>(s.state)];
            // The cycle offset shifts where in its cycle the state is sampled, not its time.
            const float offset = state.cycleOffsetParameterIndex >= 0
                                     ? d.parameters[static_cast<size_t>(state.cycleOffsetParameterIndex)].floatValue
                                     : state.cycleOffset;
            const bool mirror = state.mirrorParameterIndex >= 0
                                    ? d.parameters[static_cast<size_t>(state.mirrorParameterIndex)].boolValue
                                    : state.mirror;
            const float previous = s.previousNormalizedTime + offset;
            const float now = s.normalizedTime + offset;
            int clip = p.stateClips[static_cast<size_t>(s.state)];
            if (clip >= 0)
            {
                d.motions.push_back({clip, weight, previous, now, fromStart, true, mirror});
                return;
            }
            if (!state.blendTree || state.blendTree->children.empty())
                return;
            BlendTreeWeights(*state.blendTree, d.parameters, treeWeights);
            const auto& tree = p.stateTreeClips[static_cast<size_t>(s.state)];
            size_t strongest = 0;
            for (size_t i = 0; i < tree.size(); ++i)
                if (treeWeights[i] > treeWeights[strongest])
                    strongest = i;
            for (size_t i = 0; i < tree.size(); ++i)
                if (tree[i] >= 0 && treeWeights[i] > 0.0f)
                    d.motions.push_back(
                        {tree[i], weight * treeWeights[i], previous, now, fromStart, i == strongest, mirror});
        };
        addState(p.current, 1.0f - transition);
        if (p.inTransition)
            addState(p.next, transition);

        // Sum this layer's motions per channel.
        std::fill(d.channelWeight.begin(), d.channelWeight.end(), 0.0f);
        std::fill(d.layerSum.begin(), d.layerSum.end(), 0.0f);
        const bool additive = layer.blendingMode == AnimatorLayerBlendingMode::Additive && l > 0;
        float totalWeight = 0.0f;
        for (const MotionSample& m : d.motions)
        {
            const BoundClip& bound = d.clips[static_cast<size_t>(m.clip)];
            const AnimationClip& clip = *bound.clip;
            const bool loop = clip.IsLooping();
            float now = ClipTime(bound, m.normalizedTime, loop);
            totalWeight += m.weight;
            const auto curves = clip.Curves();
            for (size_t c = 0; c < curves.size(); ++c)
            {
                int ch = bound.curveChannels[c];
                if (ch < 0)
                    continue;
                if (m.mirror)
                    ch = d.channels[static_cast<size_t>(ch)].mirror;
                const AnimatorChannel& channel = d.channels[static_cast<size_t>(ch)];
                if (!channel.inLayer[l])
                    continue;
                float* value = d.scratch.data();
                curves[c].Sample(now, value);
                if (m.mirror)
                    MirrorValue(channel.kind, value);
                float* sum = d.layerSum.data() + channel.offset;
                if (additive)
                {
                    // Relative to the clip's first frame.
                    float reference[4];
                    curves[c].Sample(0.0f, reference);
                    if (m.mirror)
                        MirrorValue(channel.kind, reference);
                    if (channel.kind == ChannelKind::Rotation)
                        WriteQuaternion(ReadQuaternion(value) * Inverse(ReadQuaternion(reference)), value);
                    else
                        for (int i = 0; i < channel.width; ++i)
                            value[i] -= reference[i];
                }
                if (channel.kind == ChannelKind::Rotation && d.channelWeight[static_cast<size_t>(ch)] > 0.0f)
                {
                    float dot = sum[0] * value[0] + sum[1] * value[1] + sum[2] * value[2] + sum[3] * value[3];
                    if (dot < 0.0f)
                        for (int i = 0; i < 4; ++i)
                            value[i] = -value[i];
                }
                for (int i = 0; i < channel.width; ++i)
                    sum[i] += value[i] * m.weight;
                d.channelWeight[static_cast<size_t>(ch)] += m.weight;
            }
            // Root motion over this evaluation's interval, split where the clip wrapped.
            if ((bound.rootPositionCurve >= 0 || bound.rootRotationCurve >= 0) && InMask("", layer.mask))
            {
                Vector3 position(0.0f);
                Quaternion rotation = Quaternions::Identity;
                float from = m.previousNormalizedTime;
                float to = m.normalizedTime;
                if (loop && to > from)
                {
                    int wraps = static_cast<int>(std::floor(to) - std::floor(from));
                    float t0 = ClipTime(bound, from, true);
                    for (int w = 0; w <= std::min(wraps, 100); ++w)
                    {
                        float segmentEnd = w < wraps ? bound.length : ClipTime(bound, to, true);
                        Vector3 dp;
                        Quaternion dr;
                        RootSegment(clip, bound, t0, segmentEnd, dp, dr);
                        position += rotation * dp;
                        rotation = rotation * dr;
                        t0 = 0.0f;
                    }
                }
                else if (to > from)
                    RootSegment(clip, bound, ClipTime(bound, from, false), ClipTime(bound, to, false), position,
                                rotation);
                if (m.mirror)
                {
                    position.x = -position.x;
                    rotation = Quaternion(rotation.w, rotation.x, -rotation.y, -rotation.z);
                }
                if (bound.rootPositionCurve >= 0)
                {
                    float* sum = d.layerSum.data() + d.channels[static_cast<size_t>(d.rootPositionChannel)].offset;
                    sum[0] += position.x * m.weight;
                    sum[1] += position.y * m.weight;
                    sum[2] += position.z * m.weight;
                    d.channelWeight[static_cast<size_t>(d.rootPositionChannel)] += m.weight;
                }
                if (bound.rootRotationCurve >= 0)
                {
                    float* sum = d.layerSum.data() + d.channels[static_cast<size_t>(d.rootRotationChannel)].offset;
                    float value[4];
                    WriteQuaternion(rotation, value);
                    if (sum[0] * value[0] + sum[1] * value[1] + sum[2] * value[2] + sum[3] * value[3] < 0.0f)
                        for (float& v : value)
                            v = -v;
                    for (int i = 0; i < 4; ++i)
                        sum[i] += value[i] * m.weight;
                    d.channelWeight[static_cast<size_t>(d.rootRotationChannel)] += m.weight;
                }
            }
            // Events in (previous, now], once per loop crossed.
            if (m.events && !clip.Events().empty())
            {
                float from = m.previousNormalizedTime;
                float to = m.normalizedTime;
                auto raise = [&](float a, float b, bool inclusiveStart)
                {
                    for (const AnimationEvent& e : clip.Events())
                        if ((e.time > a || (inclusiveStart && e.time >= a)) && e.time <= b)
                            d.events.push_back({&e, &clip, m.weight});
                };
                if (loop)
                {
                    int wraps = static_cast<int>(std::floor(to) - std::floor(from));
                    float a = ClipTime(bound, from, true);
                    if (wraps <= 0)
                    {
                        if (to > from || m.fromStart)
                            raise(a, ClipTime(bound, to, true), m.fromStart);
                    }
                    else
                    {
                        raise(a, bound.length, m.fromStart);
                        for (int w = 1; w < std::min(wraps, 100); ++w)
                            raise(0.0f, bound.length, true);
                        // An event at the very start belongs to the new loop.
                        raise(0.0f, ClipTime(bound, to, true), true);
                    }
                }
                else if (to > from || m.fromStart)
                {
                    float a = ClipTime(bound, from, false);
                    float b = ClipTime(bound, to, false);
                    if (b > a || m.fromStart)
                        raise(a, b, m.fromStart);
                }
            }
        }
        if (totalWeight <= 0.0f)
            continue;

        // Fold the layer into the result.
        for (size_t ch = 0; ch < d.channels.size(); ++ch)
        {
            float w = d.channelWeight[ch];
            if (w <= 0.0f)
                continue;
            const AnimatorChannel& channel = d.channels[ch];
            const int width = channel.width;
            float* sum = d.layerSum.data() + channel.offset;
            float* out = d.result.data() + channel.offset;
            const float* base = d.defaults.data() + channel.offset;
            const bool rotation = channel.kind == ChannelKind::Rotation || channel.kind == ChannelKind::RootRotation;
            float value[4];
            if (additive)
            {
                // Missing weight adds nothing (identity).
                if (rotation)
                {
                    Quaternion delta =
                        NormalizeQuaternion(Quaternion(sum[3] + (totalWeight - w), sum[0], sum[1], sum[2]));
                    Quaternion applied = Slerp(Quaternions::Identity, delta, layerWeight);
                    WriteQuaternion(NormalizeQuaternion(applied * ReadQuaternion(out)), out);
                }
                else
                    for (int i = 0; i < width; ++i)
                        out[i] += sum[i] / totalWeight * layerWeight;
                continue;
            }
            // Weight the clips left out goes to the bind pose.
            float missing = std::max(totalWeight - w, 0.0f);
            if (rotation)
            {
                float dot = sum[0] * base[0] + sum[1] * base[1] + sum[2] * base[2] + sum[3] * base[3];
                float sign = dot < 0.0f ? -1.0f : 1.0f;
                for (int i = 0; i < 4; ++i)
                    value[i] = sum[i] + base[i] * sign * missing;
                float lengthSquared =
                    value[0] * value[0] + value[1] * value[1] + value[2] * value[2] + value[3] * value[3];
                float inverse = lengthSquared > 1e-12f ? 1.0f / std::sqrt(lengthSquared) : 0.0f;
                Quaternion layerValue = inverse > 0.0f ? Quaternion(value[3] * inverse, value[0] * inverse,
                                                                    value[1] * inverse, value[2] * inverse)
                                                       : ReadQuaternion(base);
                Quaternion below = ReadQuaternion(out);
                WriteQuaternion(layerWeight >= 1.0f ? layerValue : BlendRotation(below, layerValue, layerWeight), out);
            }
            else
                for (int i = 0; i < width; ++i)
                {
                    float layerValue = (sum[i] + base[i] * missing) / totalWeight;
                    out[i] += (layerValue - out[i]) * layerWeight;
                }
        }
    }
}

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
        case ChannelKind::Float:
            d.parameters[static_cast<size_t>(channel.index)].floatValue = v[0];
            break;
        case ChannelKind::RootPosition:
        case ChannelKind::RootRotation:
            break;
        }
    }
}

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
    _deltaRotation = NormalizeQuaternion(rotation * localTurn * Inverse(rotation));
    _rootPosition = self.GetPosition() + _deltaPosition;
    _rootRotation = NormalizeQuaternion(rotation * localTurn);
    if (deltaTime > 0.0f)
    {
        _velocity = _deltaPosition / deltaTime;
        float angle = 0.0f;
        Vector3 axis(0.0f);
        ToAngleAxis(_deltaRotation, angle, axis);
        if (angle > 180.0f)
            angle -= 360.0f;
        _angularVelocity = axis * (angle * Mathf::Deg2Rad / deltaTime);
    }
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

void Animator::Evaluate(float deltaTime)
{
    if (!BeginEvaluate(deltaTime))
        return;
    SamplePose();
    EndEvaluate(deltaTime);
}

bool Animator::BeginEvaluate(float deltaTime)
{
    if (!_controller)
        return false;
    if (_boundController != _controller.get() || _boundVersion != _controller->Version())
        Rebind();
    if (_controller->Controller() == nullptr || _data->layers.empty())
        return false;
    AnimatorData& d = *_data;
    _visible = cullingMode == AnimatorCullingMode::AlwaysAnimate;
    for (size_t i = 0; i < d.renderers.size() && !_visible; ++i)
        _visible = d.renderers[i] && d.renderers[i]->IsVisible();
    if (!_visible && cullingMode == AnimatorCullingMode::CullCompletely)
        return false;
    _hasPlayed = true;
    RefreshReceivers();
    UpdateStateMachines(deltaTime * speed);
    return true;
}

void Animator::EndEvaluate(float deltaTime)
{
    AnimatorData& d = *_data;
    if (_visible)
        WritePose();
    ApplyRootMotion(deltaTime);
    if (_visible && d.anyIKPass)
    {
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
        RunIK();
    }
    DispatchEvents();
}

} // namespace Engine
