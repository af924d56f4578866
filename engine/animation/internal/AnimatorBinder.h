#pragma once
// Builds an Animator's bound state for one controller: a channel for each bone value, blend shape
// and curve-driven parameter that the controller's clips drive (its bind pose taken from the rig
// as it stands), each clip's curve-to-channel table, the layers' playback in their default states,
// and the channel pairs that mirrored states swap. Made and run by Animator::Bind on the main
// thread; it holds references for that one call only.

#include "engine/animation/internal/AnimatorData.h"
#include "engine/core/Ref.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

class AnimationClip;
class AnimatorController;
class RuntimeAnimatorController;
class Transform;
struct ClipCurve;

class AnimatorBinder
{
public:
    // `data` has been cleared of the previous binding; `humanBones` is the humanoid bone map, by
    // HumanBodyBones index. The controller has a state machine.
    AnimatorBinder(AnimatorData& data, Transform& root, const RuntimeAnimatorController& controller,
                   std::span<const Ref<Transform>> humanBones);

    void Bind();

private:
    void BindParameters();
    // Returns the most motion samples one layer can add in an evaluation.
    size_t BindLayers();
    // The BoundClip index of the clip that plays for `original`, bound on first use; -1 for none.
    int BindClip(const std::shared_ptr<AnimationClip>& original);
    // The channel one curve drives, made on first use; -1 when the curve reaches nothing.
    int BindCurve(const ClipCurve& curve);
    int AddChannel(ChannelKind kind, int width, const float* defaults, const std::string& path);
    int FindChannel(ChannelKind kind, const void* target, int index) const;
    // The channel of one local value of a bone, made with the bone's current value as its bind pose.
    int TransformChannel(ChannelKind kind, Transform* target, const std::string& path);
    void PairMirroredChannels();
    // The bone on the other side of `channel`'s bone (null when there is none) and its path.
    Transform* MirroredBone(const AnimatorChannel& channel, std::string& path) const;
    void SizeBuffers(size_t maxMotions);
    // Debug builds: every index the binding stores, and every index of the controller that an
    // evaluation reads through it, is in range.
    void CheckIndices() const;

    AnimatorData& _data;
    Transform& _root;
    const RuntimeAnimatorController& _controller;
    const AnimatorController& _machine;
    std::span<const Ref<Transform>> _humanBones;
};

} // namespace Engine
