/*
 * Turns a controller and the rig under a root transform into the index tables and flat float
 * buffers that an evaluation reads. Bind runs its steps in a fixed order: parameters, then layers,
 * which pull in clips, their curves and the channels these drive, then mirror pairs, buffer sizes
 * and debug checks. The steps fill one shared AnimatorData, whose parts refer to one another by
 * vector index, with -1 for none. Clips and bone, blend shape and parameter channels are searched
 * for before one is added, so states and clips that use the same one share its entry.
 */
#include "engine/animation/internal/AnimatorBinder.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/internal/AnimatorInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/error/Assert.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"

#include <algorithm>
#include <string_view>

namespace Engine
{

using namespace AnimatorInternal;

namespace
{

// "a/b/c" from `root` down to `bone`; empty for the root itself or a bone outside it.
std::string RelativePath(const Transform& root, const Transform& bone)
{
    std::string path;
    // Names are put in front while climbing and the root's own name is left out, which is the form
    // curve paths have when BindCurve looks them up from the root.
    for (const Transform* t = &bone; t != nullptr && t != &root; t = t->GetParent())
        path = path.empty() ? t->GetGameObject().GetName() : t->GetGameObject().GetName() + "/" + path;
    return path;
}

// The path with every "Left" and "Right" swapped.
std::string SwapSides(std::string path)
{
    // Swaps in place in one pass. In "Hips/LeftLeg" the match is at 5, "Right" fills 5 to 9, and
    // adding 4 plus the loop's own step resumes at 10, so the word just written is not swapped
    // back. The match is case-sensitive.
    for (size_t at = 0; at < path.size(); ++at)
        if (path.compare(at, 4, "Left") == 0)
        {
            path.replace(at, 4, "Right");
            at += 4;
        }
        else if (path.compare(at, 5, "Right") == 0)
        {
            path.replace(at, 5, "Left");
            // "Left" is a character shorter than "Right", so the step is 3 here; 4 would jump over
            // the character that follows and could miss a match starting there.
            at += 3;
        }
    return path;
}

} // namespace

AnimatorBinder::AnimatorBinder(AnimatorData& data, Transform& root, const RuntimeAnimatorController& controller,
                               std::span<const Ref<Transform>> humanBones)
    : _data(data), _root(root), _controller(controller), _machine(*controller.Controller()), _humanBones(humanBones)
{
}

// The order matters. BindCurve reads _data.parameters for the defaults of Float channels,
// PairMirroredChannels can add channels to those the clips made, and SizeBuffers takes its sizes
// from the finished channels and defaults.
void AnimatorBinder::Bind()
{
    BindParameters();
    size_t maxMotions = BindLayers();
    PairMirroredChannels();
    SizeBuffers(maxMotions);
    CheckIndices();
}

void AnimatorBinder::BindParameters()
{
    // Entries keep the controller's order, so an index into _machine.Parameters() is also valid in
    // _data.parameters; BindCurve relies on that.
    for (const AnimatorControllerParameter& p : _machine.Parameters())
    {
        ParameterValue value;
        value.hash = p.nameHash;
        value.type = p.type;
        value.floatValue = p.defaultFloat;
        value.intValue = p.defaultInt;
        value.boolValue = p.defaultBool;
        _data.parameters.push_back(value);
    }
}

size_t AnimatorBinder::BindLayers()
{
    _data.anyIKPass = false;
    // Two is the floor: a state with a single clip needs one sample, and a transition has a
    // current and a next state.
    size_t maxMotions = 2;
    const auto& layers = _machine.Layers();
    for (size_t l = 0; l < layers.size(); ++l)
    {
        const AnimatorControllerLayer& layer = layers[l];
        LayerPlayback playback;
        // The first layer starts at full weight whatever its defaultWeight says.
        playback.weight = l == 0 ? 1.0f : layer.defaultWeight;
        for (const AnimatorState& state : layer.states)
        {
            // An entry is pushed even for a state without a clip, so that stateClips and
            // stateTreeClips can be indexed by state.
            playback.stateClips.push_back(state.clip ? BindClip(state.clip) : -1);
            std::vector<int> tree;
            if (state.blendTree)
                for (const BlendTreeChild& child : state.blendTree->children)
                    tree.push_back(BindClip(child.clip));
            // Doubled because both sides of a transition can be blend trees: if the largest tree
            // has 5 children the result is 10, while a state without a tree counts as 1.
            maxMotions = std::max(maxMotions, 2 * std::max<size_t>(tree.size(), 1));
            playback.stateTreeClips.push_back(std::move(tree));
        }
        playback.current.state = layer.states.empty() ? -1 : layer.defaultState;
        playback.current.entered = true;
        _data.anyIKPass = _data.anyIKPass || layer.ikPass;
        _data.layers.push_back(std::move(playback));
    }
    return maxMotions;
}

int AnimatorBinder::BindClip(const std::shared_ptr<AnimationClip>& original)
{
    // Overrides are applied before the search, so two originals that resolve to the same clip
    // share one BoundClip.
    std::shared_ptr<AnimationClip> clip = _controller.ResolveClip(original);
    if (!clip)
        return -1;
    for (size_t i = 0; i < _data.clips.size(); ++i)
        if (_data.clips[i].clip == clip)
            return static_cast<int>(i);
    BoundClip bound;
    bound.clip = clip;
    bound.length = std::max(clip->Length(), MinLength);
    const auto curves = clip->Curves();
    // One entry per curve, -1 until bound. Root-motion curves keep the -1 and are reached through
    // rootPositionCurve and rootRotationCurve instead.
    bound.curveChannels.assign(curves.size(), -1);
    for (size_t i = 0; i < curves.size(); ++i)
    {
        const ClipCurve& curve = curves[i];
        // Root-motion curves move the body, so they feed the two root channels, not the root bone.
        if (clip->HasRootMotion() && curve.path.empty() &&
            (curve.property == ClipProperty::LocalPosition || curve.property == ClipProperty::LocalRotation))
        {
            // Stands for no displacement and no turn: a position takes the first three zeros, a
            // rotation all four values, which are the identity in x, y, z, w order.
            const float zero[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            if (curve.property == ClipProperty::LocalPosition)
            {
                bound.rootPositionCurve = static_cast<int>(i);
                // The first clip that needs this channel makes it and later clips reuse it. Its
                // empty path passes a layer mask only when the mask is empty or has an empty
                // entry.
                if (_data.rootPositionChannel < 0)
                    _data.rootPositionChannel = AddChannel(ChannelKind::RootPosition, 3, zero, "");
            }
            else
            {
                bound.rootRotationCurve = static_cast<int>(i);
                if (_data.rootRotationChannel < 0)
                    _data.rootRotationChannel = AddChannel(ChannelKind::RootRotation, 4, zero, "");
            }
            continue;
        }
        bound.curveChannels[i] = BindCurve(curve);
    }
    _data.clips.push_back(std::move(bound));
    return static_cast<int>(_data.clips.size()) - 1;
}

int AnimatorBinder::BindCurve(const ClipCurve& curve)
{
    Transform* target = curve.path.empty() ? &_root : _root.Find(curve.path);
    switch (curve.property)
    {
    case ClipProperty::LocalPosition:
    case ClipProperty::LocalRotation:
    case ClipProperty::LocalScale:
    {
        // A curve whose bone is not in this rig is left unbound, and the clip's other curves still
        // bind.
        if (target == nullptr)
            return -1;
        ChannelKind kind = curve.property == ClipProperty::LocalPosition   ? ChannelKind::Position
                           : curve.property == ClipProperty::LocalRotation ? ChannelKind::Rotation
                                                                           : ChannelKind::Scale;
        return TransformChannel(kind, target, curve.path);
    }
    case ClipProperty::BlendShape:
    {
        auto* renderer = target != nullptr ? target->GetGameObject().GetComponent<SkinnedMeshRenderer>() : nullptr;
        std::shared_ptr<Mesh> mesh = renderer != nullptr ? renderer->SharedMesh() : nullptr;
        // A missing object, renderer or mesh falls through to -1 here and leaves the curve
        // unbound.
        int shape = mesh ? mesh->GetBlendShapeIndex(curve.name) : -1;
        if (shape < 0)
            return -1;
        int channel = FindChannel(ChannelKind::BlendShape, renderer, shape);
        if (channel < 0)
        {
            // The weight the renderer has now becomes the channel's default, just as a bone's
            // current pose does in TransformChannel.
            float value = renderer->GetBlendShapeWeight(shape);
            channel = AddChannel(ChannelKind::BlendShape, 1, &value, curve.path);
            // AddChannel sets neither the renderer nor the shape index. Without both, FindChannel
            // could not match this channel for the next clip and a duplicate would be made.
            _data.channels[static_cast<size_t>(channel)].renderer = renderer;
            _data.channels[static_cast<size_t>(channel)].index = shape;
        }
        return channel;
    }
    case ClipProperty::Float:
    {
        const auto& parameters = _machine.Parameters();
        int parameter = -1;
        // Only the name and the Float type decide the match; the curve's path plays no part. The
        // loop runs to the end, so among duplicate names the last one is taken.
        for (size_t p = 0; p < parameters.size(); ++p)
            if (parameters[p].name == curve.name && parameters[p].type == AnimatorControllerParameterType::Float)
                parameter = static_cast<int>(p);
        if (parameter < 0)
            return -1;
        int channel = FindChannel(ChannelKind::Float, nullptr, parameter);
        if (channel < 0)
        {
            float value = _data.parameters[static_cast<size_t>(parameter)].floatValue;
            channel = AddChannel(ChannelKind::Float, 1, &value, curve.path);
            _data.channels[static_cast<size_t>(channel)].index = parameter;
            _data.parameters[static_cast<size_t>(parameter)].curveControlled = true;
        }
        return channel;
    }
    }
    return -1;
}

int AnimatorBinder::AddChannel(ChannelKind kind, int width, const float* defaults, const std::string& path)
{
    const auto& layers = _machine.Layers();
    AnimatorChannel channel;
    channel.kind = kind;
    channel.width = width;
    // The values start where the buffer ends now, so this must be read before the insert. A
    // position added first takes floats 0 to 2 and a rotation after it takes 3 to 6.
    channel.offset = static_cast<int>(_data.defaults.size());
    _data.defaults.insert(_data.defaults.end(), defaults, defaults + width);
    channel.inLayer.resize(layers.size());
    // The mask is tested once here and the answer kept per layer. Float channels drive parameters
    // and not bones, so a mask doesn't exclude them.
    for (size_t l = 0; l < layers.size(); ++l)
        channel.inLayer[l] = kind == ChannelKind::Float || InMask(path, layers[l].mask);
    _data.channels.push_back(std::move(channel));
    return static_cast<int>(_data.channels.size()) - 1;
}

// Kind, index and target must agree. Bone channels keep index -1, which is what TransformChannel
// passes. The untyped target is compared with the renderer or the transform depending on the kind,
// and a Float channel is known by its parameter index alone.
int AnimatorBinder::FindChannel(ChannelKind kind, const void* target, int index) const
{
    for (size_t c = 0; c < _data.channels.size(); ++c)
    {
        const AnimatorChannel& ch = _data.channels[c];
        if (ch.kind != kind || ch.index != index)
            continue;
        if ((kind == ChannelKind::BlendShape && ch.renderer == target) ||
            (kind != ChannelKind::BlendShape && kind != ChannelKind::Float && ch.transform == target) ||
            kind == ChannelKind::Float)
            return static_cast<int>(c);
    }
    return -1;
}

int AnimatorBinder::TransformChannel(ChannelKind kind, Transform* target, const std::string& path)
{
    int channel = FindChannel(kind, target, -1);
    if (channel >= 0)
        return channel;
    // Sized for the widest value, a rotation. A position or scale leaves the last float unset, and
    // AddChannel copies only as many as the width it is given.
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
    channel = AddChannel(kind, kind == ChannelKind::Rotation ? 4 : 3, values, path);
    // FindChannel needs the transform to recognise this channel again, and MirroredBone swaps
    // sides in the stored path when the humanoid map gives no counterpart.
    _data.channels[static_cast<size_t>(channel)].transform = target;
    _data.channels[static_cast<size_t>(channel)].path = path;
    return channel;
}

// Mirrored states: every bone channel gets its counterpart on the other side (the humanoid map's
// Left/Right pair, else the path with "Left" and "Right" swapped), or itself.
void AnimatorBinder::PairMirroredChannels()
{
    bool anyMirror = false;
    // A state counts if it is mirrored outright or if a parameter can switch mirroring on later,
    // since pairs are only made at bind time.
    for (const AnimatorControllerLayer& layer : _machine.Layers())
        for (const AnimatorState& state : layer.states)
            anyMirror = anyMirror || state.mirror || state.mirrorParameterIndex >= 0;
    // Starting as its own mirror gives each channel a valid index. Blend shapes, parameters, root
    // motion and bones without another side stay that way.
    for (size_t c = 0; c < _data.channels.size(); ++c)
        _data.channels[c].mirror = static_cast<int>(c);
    if (!anyMirror)
        return;
    // Counterparts made here are paired already; only the channels the clips bound are looked at.
    const size_t bound = _data.channels.size();
    for (size_t c = 0; c < bound; ++c)
    {
        // This reference may dangle once TransformChannel adds a channel and the vector grows, so
        // the writes after that call index the vector again.
        const AnimatorChannel& channel = _data.channels[c];
        // The second test skips a channel that was already paired from its other side.
        if (channel.transform == nullptr || channel.mirror != static_cast<int>(c))
            continue;
        std::string otherPath;
        Transform* other = MirroredBone(channel, otherPath);
        if (other == nullptr || other == channel.transform)
            continue;
        // The counterpart may have no curve of its own. If the clips move only the left foot, a
        // channel for the right foot is made here with its current pose as default, so a mirrored
        // state has somewhere to write.
        int pair = TransformChannel(channel.kind, other, otherPath);
        _data.channels[c].mirror = pair;
        _data.channels[static_cast<size_t>(pair)].mirror = static_cast<int>(c);
    }
}

Transform* AnimatorBinder::MirroredBone(const AnimatorChannel& channel, std::string& path) const
{
    Transform* other = nullptr;
    // The humanoid map goes first because it works whatever the rig's objects are called: the bone
    // mapped as LeftFoot leads to the one mapped as RightFoot.
    for (size_t b = 0; b < _humanBones.size() && other == nullptr; ++b)
        if (_humanBones[b].Get() == channel.transform)
        {
            std::string_view name = HumanBodyBoneName(static_cast<HumanBodyBones>(b));
            std::string swapped = name.starts_with("Left")    ? "Right" + std::string(name.substr(4))
                                  : name.starts_with("Right") ? "Left" + std::string(name.substr(5))
                                                              : std::string();
            if (auto pair = ParseHumanBodyBone(swapped))
                other = _humanBones[static_cast<size_t>(*pair)].Get();
            path = other != nullptr ? RelativePath(_root, *other) : std::string();
        }
    if (other != nullptr)
        return other;
    // Used for bones outside the map or without a mapped counterpart. A path that the swap leaves
    // unchanged names no side, and the null returned for it keeps the channel its own mirror.
    path = SwapSides(channel.path);
    if (path != channel.path)
        return path.empty() ? &_root : _root.Find(path);
    return nullptr;
}

void AnimatorBinder::SizeBuffers(size_t maxMotions)
{
    // The result starts as a copy of the bind pose. It and layerSum have the layout of defaults,
    // so one channel offset fits all three, whereas channelWeight has one float per channel.
    _data.result = _data.defaults;
    _data.layerSum.assign(_data.defaults.size(), 0.0f);
    _data.channelWeight.assign(_data.channels.size(), 0.0f);
    // Four floats hold one sample of the widest channel, a rotation.
    _data.scratch.assign(4, 0.0f);
    _data.motions.clear();
    _data.motions.reserve(maxMotions);
    _data.events.clear();
    // A starting capacity and not a limit: a seventeenth event makes the vector allocate.
    _data.events.reserve(16);
}

void AnimatorBinder::CheckIndices() const
{
#ifndef NDEBUG
    const int channelCount = static_cast<int>(_data.channels.size());
    const int clipCount = static_cast<int>(_data.clips.size());
    const int parameterCount = static_cast<int>(_data.parameters.size());
    // Accepts -1 as none, as the other checks do for optional links; an index equal to the count
    // is already out of range.
    auto parameterOrNone = [&](int index) { return index >= -1 && index < parameterCount; };
    for (const AnimatorChannel& channel : _data.channels)
    {
        // The end may equal the buffer size: a rotation at offset 3 in a buffer of 7 floats ends
        // at 7 and passes.
        BIRDTOWN_ASSERT(channel.offset >= 0 &&
                            channel.offset + channel.width <= static_cast<int>(_data.defaults.size()),
                        "a channel's values must lie inside the float buffers");
        BIRDTOWN_ASSERT(channel.mirror >= 0 && channel.mirror < channelCount, "a mirrored channel must be a channel");
        BIRDTOWN_ASSERT((channel.kind != ChannelKind::Float || (channel.index >= 0 && channel.index < parameterCount)),
                        "a curve-driven parameter channel must name a parameter");
    }
    BIRDTOWN_ASSERT(_data.rootPositionChannel >= -1 && _data.rootPositionChannel < channelCount,
                    "the root position channel must be a channel or none");
    BIRDTOWN_ASSERT(_data.rootRotationChannel >= -1 && _data.rootRotationChannel < channelCount,
                    "the root rotation channel must be a channel or none");
    for (const BoundClip& clip : _data.clips)
    {
        BIRDTOWN_ASSERT(clip.curveChannels.size() == clip.clip->Curves().size(), "one channel entry per curve");
        for (int channel : clip.curveChannels)
            BIRDTOWN_ASSERT(channel >= -1 && channel < channelCount, "a curve must drive a channel or none");
        BIRDTOWN_ASSERT((clip.rootPositionCurve < 0 || _data.rootPositionChannel >= 0),
                        "a root position curve needs the root position channel");
        BIRDTOWN_ASSERT((clip.rootRotationCurve < 0 || _data.rootRotationChannel >= 0),
                        "a root rotation curve needs the root rotation channel");
    }
    const auto& layers = _machine.Layers();
    BIRDTOWN_ASSERT(_data.layers.size() == layers.size(), "one playback per controller layer");
    for (size_t l = 0; l < layers.size(); ++l)
    {
        const AnimatorControllerLayer& layer = layers[l];
        const LayerPlayback& playback = _data.layers[l];
        const int stateCount = static_cast<int>(layer.states.size());
        BIRDTOWN_ASSERT((layer.states.empty() || (layer.defaultState >= 0 && layer.defaultState < stateCount)),
                        "a layer's default state must be one of its states (Finish the controller)");
        BIRDTOWN_ASSERT(playback.stateClips.size() == layer.states.size() &&
                            playback.stateTreeClips.size() == layer.states.size(),
                        "one clip entry per state");
        // Destinations are indices within one layer, so they are compared with this layer's state
        // count. The any-state transitions and those of each state go through the same check.
        auto checkTransitions = [&](const std::vector<AnimatorStateTransition>& transitions)
        {
            for (const AnimatorStateTransition& t : transitions)
            {
                BIRDTOWN_ASSERT(t.destinationIndex >= -1 && t.destinationIndex < stateCount,
                                "a transition must lead to a state of its layer or be unresolved");
                for (const AnimatorCondition& c : t.conditions)
                    BIRDTOWN_ASSERT(parameterOrNone(c.parameterIndex), "a condition must read a parameter or none");
            }
        };
        checkTransitions(layer.anyStateTransitions);
        for (size_t s = 0; s < layer.states.size(); ++s)
        {
            const AnimatorState& state = layer.states[s];
            BIRDTOWN_ASSERT(playback.stateClips[s] >= -1 && playback.stateClips[s] < clipCount,
                            "a state's clip must be bound or none");
            BIRDTOWN_ASSERT(parameterOrNone(state.speedParameterIndex) &&
                                parameterOrNone(state.cycleOffsetParameterIndex) &&
                                parameterOrNone(state.mirrorParameterIndex),
                            "a state must read parameters of its controller");
            const auto& tree = playback.stateTreeClips[s];
            // A child without a clip still has its -1 entry, so the sizes must match exactly for a
            // child's index to find its own clip.
            BIRDTOWN_ASSERT(tree.size() == (state.blendTree ? state.blendTree->children.size() : 0),
                            "one clip entry per blend-tree child");
            for (int clip : tree)
                BIRDTOWN_ASSERT(clip >= -1 && clip < clipCount, "a blend-tree child's clip must be bound or none");
            if (state.blendTree)
                BIRDTOWN_ASSERT(parameterOrNone(state.blendTree->parameterIndex) &&
                                    parameterOrNone(state.blendTree->parameterYIndex),
                                "a blend tree must read parameters of its controller");
            checkTransitions(state.transitions);
        }
    }
#endif
}

} // namespace Engine
