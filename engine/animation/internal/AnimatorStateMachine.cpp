// The Animator's state machines: finding states, starting them and cross-fades into them, and
// each evaluation's advance of every layer's time and the transitions that fire. Main thread
// (BeginEvaluate and the playback calls).

#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/internal/AnimatorData.h"
#include "engine/animation/internal/AnimatorInternal.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

using namespace AnimatorInternal;

namespace
{

// Tests one condition against its parameter. If and IfNot read boolValue, so they serve bools and
// triggers alike. A mode outside the listed ones counts as not met.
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
        // The threshold is cut to a whole number: 2.7 compares as 2.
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
        // With exitTime 0.75 and previous 1.5, k is 0 and the next recurrence is 1.75, so the exit
        // counts once `now` gets there. A previous of exactly 0.75 also gives 1.75, so an exit is
        // not counted twice.
        float k = std::floor(previous - exitTime);
        float next = exitTime + k + 1.0f; // first recurrence after `previous`
        // A state that has just been entered exactly on its exit time counts it at once.
        if (entered && exitTime + k == previous)
            next = previous;
        return next <= now;
    }
    // From 1 up the exit is crossed once: 2.5 is reached in the step from 2.4 to 2.6 and not again
    // while time runs on.
    return (previous < exitTime || (entered && previous == exitTime)) && now >= exitTime;
}

} // namespace

// Seconds one cycle of a state takes: its clip's length, or the weighted mean over its blend tree.
// Callers divide by it, so no state, no motion or no usable child gives 1, not 0.
float AnimatorInternal::StateLength(const AnimatorData& d, const AnimatorControllerLayer& layer,
                                    const LayerPlayback& playback, int state, const std::vector<float>* treeWeights)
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
        // The sign of timeScale is ignored and one near zero counts as 1. Children of 1 s at scale
        // 1 and 3 s at scale 2, half each, give 0.5 + 0.75 = 1.25 s.
        float scale =
            std::abs(blendTree.children[i].timeScale) > 1e-6f ? std::abs(blendTree.children[i].timeScale) : 1.0f;
        total += w * d.clips[static_cast<size_t>(tree[i])].length / scale;
        weights += w;
    }
    return weights > 0.0f ? std::max(total / weights, MinLength) : 1.0f;
}

// Finds a state by short name or full path hash and returns its layer, with its index in
// stateIndex; both are -1 on failure. A negative layer searches them all from the first, so a name
// used twice resolves to the lowest layer.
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

// Makes `state` the current one at once and drops a running cross-fade. With keepWhenPlaying, a
// state already playing alone is left as it is, one being faded into keeps its time, and in other
// cases it starts at 0, whatever normalizedTime says.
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
    // No time has passed yet; `entered` makes events and exit times lying exactly on the start
    // still count.
    p.current.previousNormalizedTime = start;
    p.current.entered = true;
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
    // If 0.1 s of a 0.5 s fade had run, the share is 0.2: the old source stays and the target it
    // was heading for is dropped.
    p.inTransition = false;
    // Measured after the swap above, so a relative duration refers to the state really being left:
    // 0.25 of a 2 s state is 0.5 s.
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

// Per layer: advance the state times, finish a cross-fade that is due, then fire at most one
// transition. Parameters are shared, so a trigger used up in one layer is already cleared when
// later layers look at it.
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
            // A state just entered keeps its start as the lower end of the interval until
            // PoseSampler::AddState has sampled it and cleared the flag, so nothing at its start
            // is lost.
            if (!s.entered)
                s.previousNormalizedTime = s.normalizedTime;
            // Speed and multiplier are each finite, but their product may not be: such a step is not taken, so
            // the state time stays a number.
            float next = s.normalizedTime + deltaTime * state.speed * multiplier / length;
            if (std::isfinite(next))
                s.normalizedTime = next;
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
        // While a fade runs no transition is tried, so a trigger set meanwhile waits. A fade that
        // ended just above falls through, and the new state may leave in the same evaluation.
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
                // Without conditions this stays true, so exit time alone can fire. The index test
                // comes first, so an unresolved parameter blocks the transition rather than
                // reading index -1.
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

} // namespace Engine
