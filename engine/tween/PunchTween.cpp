/*
 * Offsets the prepared start by a fading sine along the punch vector, computed afresh from t at
 * each call.
 */
#include "engine/tween/PunchTween.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

PunchTween::PunchTween(TweenManager& manager, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       const Vector3& punch, float duration, int vibrato, float elasticity)
    : Vector3ShapeTween(manager, std::move(getter), std::move(setter), duration), _punch(punch),
      _halfSwings(std::max(1, vibrato)), _elasticity(Mathf::Clamp01(elasticity))
{
    SetEase(Ease::Linear);
}

void PunchTween::PrepareShape(const Vector3& start)
{
    _start = start;
}

Vector3 PunchTween::Shape(float t) const
{
    t = Mathf::Clamp01(t);
    if (t >= 1.0f)
        return _start;
    // With two half-swings and elasticity 0.5, t = 0.25 gives 0.75 of the punch, and t = 0.75
    // gives -0.25, scaled to -0.125.
    float swing = std::sin(t * Mathf::Pi * static_cast<float>(_halfSwings)) * (1.0f - t);
    if (swing < 0.0f)
        swing *= _elasticity;
    return _start + _punch * swing;
}

} // namespace Engine
