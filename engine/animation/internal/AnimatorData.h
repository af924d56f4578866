#pragma once
// An Animator's bound state: the channels its clips drive (flat float buffers), each clip's
// curve-to-channel table, the per-layer playback of the state machines, parameter values and
// the scratch lists an evaluation fills. Built by AnimatorBinder; an evaluation only reads and
// writes these buffers, so it allocates nothing.

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class AnimationClip;
class Transform;
class SkinnedMeshRenderer;
class Renderer;
class Component;
class IAnimatorMoveReceiver;
class IAnimatorIKReceiver;
class IAnimationEventReceiver;

enum class ChannelKind
{
    Position,
    Rotation,
    Scale,
    BlendShape,
    Float,
    RootPosition, // root motion: displacement in the body's frame
    RootRotation, // root motion: turn in the body's frame
};

struct AnimatorChannel
{
    ChannelKind kind = ChannelKind::Position;
    int width = 3;
    int offset = 0;                          // into the float buffers
    Transform* transform = nullptr;          // Position, Rotation, Scale
    SkinnedMeshRenderer* renderer = nullptr; // BlendShape
    int index = -1;                          // blend shape index, or parameter index for Float
    int mirror = -1;           // the channel a mirrored state writes this one's curves to (itself when unpaired)
    std::string path;          // bone path (bind time only)
    std::vector<bool> inLayer; // per layer: the layer's mask lets it drive this channel
};

// A clip as one animator plays it (after overrides), with its curves bound to channels.
struct BoundClip
{
    std::shared_ptr<AnimationClip> clip;
    std::vector<int> curveChannels; // per curve: channel index, -1 when unbound
    int rootPositionCurve = -1;     // root-motion curves (path "", rootMotion clips)
    int rootRotationCurve = -1;
    float length = 1.0f; // seconds, at least a small positive value
};

struct StatePlayback
{
    int state = -1;
    float normalizedTime = 0.0f;
    float previousNormalizedTime = 0.0f;
    bool entered = false; // events at the start time fire on the first evaluation
};

struct LayerPlayback
{
    StatePlayback current;
    StatePlayback next;
    bool inTransition = false;
    float transitionDuration = 0.0f; // seconds
    float transitionElapsed = 0.0f;
    float weight = 1.0f;
    std::vector<int> stateClips;                  // per state: BoundClip index, -1 for a blend tree or empty state
    std::vector<std::vector<int>> stateTreeClips; // per state: BoundClip index of each blend-tree child
};

struct ParameterValue
{
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;
    bool curveControlled = false;
};

// One clip's contribution in this evaluation.
struct MotionSample
{
    int clip = -1;
    float weight = 0.0f;
    float previousNormalizedTime = 0.0f;
    float normalizedTime = 0.0f;
    bool fromStart = false;
    bool events = false; // this sample raises its clip's events
    bool mirror = false; // left and right swapped
};

struct PendingEvent
{
    const AnimationEvent* event = nullptr;
    const AnimationClip* clip = nullptr;
    float weight = 0.0f;
};

template <typename I> struct Receiver
{
    Ref<Component> component;
    I* target = nullptr;
};

struct AnimatorData
{
    std::vector<AnimatorChannel> channels;
    std::vector<float> defaults; // bind pose, per float
    std::vector<float> result;
    std::vector<float> layerSum;
    std::vector<float> channelWeight; // per channel, this layer
    std::vector<float> scratch;       // one curve's sample
    std::vector<BoundClip> clips;
    std::vector<LayerPlayback> layers;
    std::vector<ParameterValue> parameters;
    std::vector<std::pair<int, int>> aliases; // (id, parameter index)
    std::vector<MotionSample> motions;        // reused per layer
    std::vector<PendingEvent> events;
    int rootPositionChannel = -1;
    int rootRotationChannel = -1;
    std::vector<Ref<Renderer>> renderers; // visibility for the culling modes
    std::vector<Receiver<IAnimatorMoveReceiver>> moveReceivers;
    std::vector<Receiver<IAnimatorIKReceiver>> ikReceivers;
    std::vector<Receiver<IAnimationEventReceiver>> eventReceivers;
    size_t receiverSignature = static_cast<size_t>(-1); // of the components last looked through
    bool anyIKPass = false;
    uint64_t bindCount = 0;                     // grows with each Bind, so callbacks that rebind stop stale loops
    Vector3 headLocalForward{0.0f, 0.0f, 1.0f}; // the body's forward in head-bone space at bind
    Vector3 eyeLocalForward[2] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}}; // the same for the eyes
};

} // namespace Engine
