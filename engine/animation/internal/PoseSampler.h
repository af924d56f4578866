#pragma once
// Samples an Animator's pose from its layers' playback: each layer's motions (the current state,
// the next one during a cross-fade, a blend tree's children) are summed per channel and folded
// over the layers below by the layer's weight and blending; root motion and the clip events that
// fell due are collected on the way. Any thread: it reads the shared controller and clips and
// writes only `data`'s buffers, so the AnimationSystem runs it for many animators in jobs. Made
// per evaluation by Animator::SamplePose; it holds references for that one call only.

#include <cstddef>

namespace Engine
{

class AnimatorController;
struct AnimatorControllerLayer;
struct AnimatorData;
struct MotionSample;
struct StatePlayback;
struct LayerPlayback;

class PoseSampler
{
public:
    PoseSampler(AnimatorData& data, const AnimatorController& machine);

    // Writes data.result (from the bind pose up) and data.events.
    void Sample();

private:
    // Fills data.motions with what layer `l` plays now.
    void CollectMotions(size_t l);
    void AddState(const AnimatorControllerLayer& layer, const LayerPlayback& playback, StatePlayback& state,
                  float weight);
    // Sums layer `l`'s motions into data.layerSum and data.channelWeight; returns their total weight.
    float SumMotions(size_t l, bool additive);
    void SumCurves(const MotionSample& motion, size_t l, bool additive);
    // Root motion over this evaluation's interval, split where the clip wrapped.
    void SumRootMotion(const MotionSample& motion);
    // Events in (previous, now], once per loop crossed.
    void CollectEvents(const MotionSample& motion);
    // Blends the summed layer into data.result.
    void FoldLayer(bool additive, float layerWeight, float totalWeight);

    AnimatorData& _data;
    const AnimatorController& _machine;
};

} // namespace Engine
