/*
 * Evaluates all layers' playback into one flat array of channel values, plus the list of clip
 * events that fell due. Sample starts from the defaults and, layer by layer, lists the weighted
 * clips that play, sums their curves per channel and folds the normalised sum over the result so
 * far. The stages talk through buffers in AnimatorData (motions, layerSum, channelWeight), which
 * are refilled for each layer, so their order is fixed. Quaternions lie in these arrays as x, y,
 * z, w, while the Quaternion constructor takes w first.
 */
#include "engine/animation/internal/PoseSampler.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/internal/AnimatorInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine
{

using namespace AnimatorInternal;

namespace
{

// Slerp, with a normalised lerp for rotations a few degrees apart (where the two agree).
Quaternion BlendRotation(const Quaternion& a, const Quaternion& b, float t)
{
    // The dot is the cosine of half the angle between them, so the 0.996 limit is about 10 degrees
    // of rotation. q and -q are the same rotation; `sign` picks the nearer copy of b so the blend
    // does not go the long way round.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = dot < 0.0f ? -1.0f : 1.0f;
    if (dot * sign <= 0.996f)
        return Slerp(a, b, t);
    Quaternion q(a.w + (b.w * sign - a.w) * t, a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                 a.z + (b.z * sign - a.z) * t);
    float inverse = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quaternion(q.w * inverse, q.x * inverse, q.y * inverse, q.z * inverse);
}

// A local value reflected left to right (across the parent's YZ plane): for rigs whose left and
// right bones have mirrored axes, as built by our tools.
void MirrorValue(ChannelKind kind, float* v)
{
    // Reflection flips x of a position, (1, 2, 3) to (-1, 2, 3), and the y and z parts of a
    // rotation; its x and w stay. Other kinds pass unchanged.
    if (kind == ChannelKind::Position)
        v[0] = -v[0];
    else if (kind == ChannelKind::Rotation)
    {
        v[1] = -v[1];
        v[2] = -v[2];
    }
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
    // Dividing out the rotation at `from` makes the step relative to the way the body faces then,
    // so a segment can be added to any heading. Without a rotation curve both ends are identity
    // and the move stays in clip space.
    Quaternion inverseFrom = Inverse(rotationFrom);
    position = inverseFrom * move;
    rotation = NormalizeQuaternion(inverseFrom * rotationTo);
}

// Weights of a blend tree's children for its parameters, into `weights`.
void BlendTreeWeights(const BlendTree& tree, const std::vector<ParameterValue>& parameters, std::vector<float>& weights)
{
    const size_t n = tree.children.size();
    weights.assign(n, 0.0f);
    float x = tree.parameterIndex >= 0 ? parameters[static_cast<size_t>(tree.parameterIndex)].floatValue : 0.0f;
    if (tree.type == BlendTreeType::Simple1D)
    {
        // Children are taken to be in ascending threshold order; outside the range the end child
        // gets everything.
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
                // Thresholds 0 and 2 with x = 0.5 give t = 0.25, so weights 0.75 and 0.25. For
                // equal thresholds t is 0 rather than a division by zero.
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
            // 1 at child i, falling to 0 at child j. With children at (0, 0) and (1, 0) and p =
            // (0.25, 0) the weights are 0.75 and 0.25.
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

PoseSampler::PoseSampler(AnimatorData& data, const AnimatorController& machine) : _data(data), _machine(machine) {}

void PoseSampler::Sample()
{
    AnimatorData& d = _data;
    std::copy(d.defaults.begin(), d.defaults.end(), d.result.begin());
    d.events.clear();
    for (size_t l = 0; l < d.layers.size(); ++l)
    {
        const LayerPlayback& p = d.layers[l];
        const AnimatorControllerLayer& layer = _machine.Layers()[l];
        // The base layer counts in full whatever its weight says. The weight is used only in
        // FoldLayer, so a layer at weight 0 still samples its clips and raises its events.
        float layerWeight = l == 0 ? 1.0f : p.weight;
        if (p.current.state < 0)
            continue;
        CollectMotions(l);
        const bool additive = layer.blendingMode == AnimatorLayerBlendingMode::Additive && l > 0;
        float totalWeight = SumMotions(l, additive);
        if (totalWeight <= 0.0f)
            continue;
        FoldLayer(additive, layerWeight, totalWeight);
    }
}

// Fills d.motions for one layer. With 0.1 s of a 0.4 s fade done, the current state gets 0.75 and
// the next 0.25.
void PoseSampler::CollectMotions(size_t l)
{
    LayerPlayback& p = _data.layers[l];
    const AnimatorControllerLayer& layer = _machine.Layers()[l];
    // The current state, and the next during a cross-fade.
    _data.motions.clear();
    float transition = p.inTransition && p.transitionDuration > 0.0f
                           ? Mathf::Clamp01(p.transitionElapsed / p.transitionDuration)
                           : 0.0f;
    AddState(layer, p, p.current, 1.0f - transition);
    if (p.inTransition)
        AddState(layer, p, p.next, transition);
}

// A state is "entered" (its start-time events still due) until it is first sampled.
void PoseSampler::AddState(const AnimatorControllerLayer& layer, const LayerPlayback& playback, StatePlayback& s,
                           float weight)
{
    static thread_local std::vector<float> treeWeights;
    AnimatorData& d = _data;
    // Returns before `entered` is cleared, so a state whose fade is still at 0 keeps the events at
    // its start due until it gets a share.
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
    int clip = playback.stateClips[static_cast<size_t>(s.state)];
    if (clip >= 0)
    {
        d.motions.push_back({clip, weight, previous, now, fromStart, true, mirror});
        return;
    }
    if (!state.blendTree || state.blendTree->children.empty())
        return;
    BlendTreeWeights(*state.blendTree, d.parameters, treeWeights);
    const auto& tree = playback.stateTreeClips[static_cast<size_t>(s.state)];
    // Only the strongest child raises its clip's events.
    size_t strongest = 0;
    // On a tie the lower index wins, so one child at most raises events.
    for (size_t i = 0; i < tree.size(); ++i)
        if (treeWeights[i] > treeWeights[strongest])
            strongest = i;
    // Children without a clip are left out, and as their weight is not in the total either, the
    // others fill the gap.
    for (size_t i = 0; i < tree.size(); ++i)
        if (tree[i] >= 0 && treeWeights[i] > 0.0f)
            d.motions.push_back({tree[i], weight * treeWeights[i], previous, now, fromStart, i == strongest, mirror});
}

// Sums the layer's motions into layerSum and channelWeight, and returns the weight of all of them.
// A channel that some clips lack ends up with less than this total, and FoldLayer works out the
// missing part from the difference.
float PoseSampler::SumMotions(size_t l, bool additive)
{
    AnimatorData& d = _data;
    const AnimatorControllerLayer& layer = _machine.Layers()[l];
    std::fill(d.channelWeight.begin(), d.channelWeight.end(), 0.0f);
    std::fill(d.layerSum.begin(), d.layerSum.end(), 0.0f);
    float totalWeight = 0.0f;
    for (const MotionSample& m : d.motions)
    {
        const BoundClip& bound = d.clips[static_cast<size_t>(m.clip)];
        totalWeight += m.weight;
        SumCurves(m, l, additive);
        if ((bound.rootPositionCurve >= 0 || bound.rootRotationCurve >= 0) && InMask("", layer.mask))
            SumRootMotion(m);
        if (m.events && !bound.clip->Events().empty())
            CollectEvents(m);
    }
    return totalWeight;
}

void PoseSampler::SumCurves(const MotionSample& m, size_t l, bool additive)
{
    AnimatorData& d = _data;
    const BoundClip& bound = d.clips[static_cast<size_t>(m.clip)];
    const AnimationClip& clip = *bound.clip;
    float now = ClipTime(bound, m.normalizedTime, clip.IsLooping());
    const auto curves = clip.Curves();
    for (size_t c = 0; c < curves.size(); ++c)
    {
        int ch = bound.curveChannels[c];
        if (ch < 0)
            continue;
        // A mirrored curve writes to its partner's channel, so the layer mask below is tested for
        // the partner too.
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
            // The difference is taken on the left, value * Inverse(reference), to match FoldLayer,
            // which multiplies it onto the pose from the left.
            if (channel.kind == ChannelKind::Rotation)
                WriteQuaternion(ReadQuaternion(value) * Inverse(ReadQuaternion(reference)), value);
            else
                for (int i = 0; i < channel.width; ++i)
                    value[i] -= reference[i];
        }
        // Signs are aligned to what is already summed; opposite copies of one rotation would
        // cancel. The first clip has nothing to align with.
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
}

void PoseSampler::SumRootMotion(const MotionSample& m)
{
    AnimatorData& d = _data;
    const BoundClip& bound = d.clips[static_cast<size_t>(m.clip)];
    const AnimationClip& clip = *bound.clip;
    Vector3 position(0.0f);
    Quaternion rotation = Quaternions::Identity;
    float from = m.previousNormalizedTime;
    float to = m.normalizedTime;
    // A looping step is cut at each loop end, as the root curve jumps back there. From 0.75 to
    // 2.25 in a 1 s clip the segments are 0.75 to 1, 0 to 1 and 0 to 0.25. Playing backwards
    // yields no root motion.
    if (clip.IsLooping() && to > from)
    {
        int wraps = static_cast<int>(std::floor(to) - std::floor(from));
        float t0 = ClipTime(bound, from, true);
        for (int w = 0; w <= std::min(wraps, 100); ++w)
        {
            float segmentEnd = w < wraps ? bound.length : ClipTime(bound, to, true);
            Vector3 dp;
            Quaternion dr;
            RootSegment(clip, bound, t0, segmentEnd, dp, dr);
            // Each segment is in the frame at its own start, so it is turned by the rotation
            // gathered so far before it is added; the rotation must therefore be updated second.
            position += rotation * dp;
            rotation = rotation * dr;
            t0 = 0.0f;
        }
    }
    else if (to > from)
        RootSegment(clip, bound, ClipTime(bound, from, false), ClipTime(bound, to, false), position, rotation);
    if (m.mirror)
    {
        position.x = -position.x;
        rotation = Quaternion(rotation.w, rotation.x, -rotation.y, -rotation.z);
    }
    // The channel index is used untested: a clip with this curve requires that the channel exists.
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

// Queues events in the half-open interval after the last time up to and including the new one, so
// an event on a boundary is not raised again by the next evaluation. A just-entered state includes
// its start. Pointers into the clip are stored, so the clip must live until DispatchEvents has
// run.
void PoseSampler::CollectEvents(const MotionSample& m)
{
    AnimatorData& d = _data;
    const BoundClip& bound = d.clips[static_cast<size_t>(m.clip)];
    const AnimationClip& clip = *bound.clip;
    float from = m.previousNormalizedTime;
    float to = m.normalizedTime;
    auto raise = [&](float a, float b, bool inclusiveStart)
    {
        for (const AnimationEvent& e : clip.Events())
            if ((e.time > a || (inclusiveStart && e.time >= a)) && e.time <= b)
                d.events.push_back({&e, &clip, m.weight});
    };
    if (clip.IsLooping())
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
            // From 0.75 to 2.25 in a 1 s clip this raises the rest after 0.75, then one whole
            // loop, then 0 to 0.25 of the new one.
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
        // If both times map to the same clip time there is no interval, so nothing is raised
        // again.
        if (b > a || m.fromStart)
            raise(a, b, m.fromStart);
    }
}

void PoseSampler::FoldLayer(bool additive, float layerWeight, float totalWeight)
{
    AnimatorData& d = _data;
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
                // Adding the missing weight to the w part adds that much identity, and normalising
                // then turns the sum into an average rotation.
                Quaternion delta = NormalizeQuaternion(Quaternion(sum[3] + (totalWeight - w), sum[0], sum[1], sum[2]));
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
            // The bind value is flipped to the side of the sum, or the two could cancel.
            float dot = sum[0] * base[0] + sum[1] * base[1] + sum[2] * base[2] + sum[3] * base[3];
            float sign = dot < 0.0f ? -1.0f : 1.0f;
            for (int i = 0; i < 4; ++i)
                value[i] = sum[i] + base[i] * sign * missing;
            float lengthSquared = value[0] * value[0] + value[1] * value[1] + value[2] * value[2] + value[3] * value[3];
            // A sum of nearly zero length has no direction to normalise, so the bind rotation is
            // used.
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
                // With a total of 1, a clip at weight 0.6 and value 10, and a base of 5: (6 + 5 *
                // 0.4) / 1 = 8. At layer weight 0.5 over a result of 2, the output is 5.
                float layerValue = (sum[i] + base[i] * missing) / totalWeight;
                out[i] += (layerValue - out[i]) * layerWeight;
            }
    }
}

} // namespace Engine
