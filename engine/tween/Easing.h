#pragma once
// Evaluation of the named easing curves on a plain value, shared by tweens and by any code that wants
// the same curves (for example a jump arc). Stateless; any thread.

#include "engine/tween/TweenEnums.h"

namespace Engine
{

class Easing
{
public:
    // The ease a tween gets when none is set.
    static constexpr Ease DefaultEase = Ease::OutQuad;
    // Back overshoot that gives about 10% overshoot.
    static constexpr float DefaultOvershoot = 1.70158f;
    static constexpr float DefaultAmplitude = 1.0f;

    // `t` is normalised time, usually in [0, 1]; values outside are clamped.
    static float Evaluate(Ease ease, float t);
    // `overshootOrAmplitude` is the overshoot of Back curves and the amplitude of Elastic curves (ignored by the
    // others); `period` is the Elastic period in normalised time, 0 for the curve's default.
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
};

} // namespace Engine
