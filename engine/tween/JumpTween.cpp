/*
 * Adds parabolic hops in y to a straight line between the start and end that PrepareShape fixes,
 * with Shape computing each value from t alone.
 */
#include "engine/tween/JumpTween.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

JumpTween::JumpTween(TweenManager& manager, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     const Vector3& end, float jumpPower, int jumpCount, float duration)
    : Vector3ShapeTween(manager, std::move(getter), std::move(setter), duration), _endSetting(end),
      _jumpPower(jumpPower), _jumpCount(std::max(1, jumpCount))
{
    SetEase(Ease::Linear);
}

void JumpTween::PrepareShape(const Vector3& start)
{
    _start = start;
    _end = IsRelative() ? start + _endSetting : _endSetting;
}

Vector3 JumpTween::Shape(float t) const
{
    Vector3 value = _start + (_end - _start) * t;
    // With two jumps, t = 0.25 gives hops = 0.5 and u = 0.5, the first peak. At t = 1, u wraps to
    // 0, so the value lands on the end.
    float hops = Mathf::Clamp01(t) * static_cast<float>(_jumpCount);
    float u = hops - std::floor(hops);
    // 4u(1-u) peaks at 1 mid-hop; it is an out-quad rise followed by an in-quad fall.
    value.y += _jumpPower * 4.0f * u * (1.0f - u);
    return value;
}

} // namespace Engine
