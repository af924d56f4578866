/*
 * Builds a seeded random path of offsets once, then plays it back by sampling. PrepareShape stores
 * the start value and fills the offsets from the duration and settings. Shape only reads them,
 * blending linearly between neighbours, and returns the plain start value until PrepareShape has
 * run.
 */
#include "engine/tween/ShakeTween.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Engine
{

ShakeTween::ShakeTween(TweenManager& manager, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                       uint32_t seed)
    : Vector3ShapeTween(manager, std::move(getter), std::move(setter), duration), _strength(strength),
      _vibrato(std::max(1, vibrato)), _randomness(Mathf::Clamp(randomness, 0.0f, 180.0f)), _fadeOut(fadeOut),
      _seed(seed)
{
    SetEase(Ease::Linear);
}

void ShakeTween::PrepareShape(const Vector3& start)
{
    _start = start;
    // A vibrato of 10 over 0.5 seconds gives 5 segments and 6 offsets. At least 2 segments leave
    // one point between the zero ends.
    int count = std::max(2, Mathf::RoundToInt(static_cast<float>(_vibrato) * static_cast<float>(Duration())));
    _offsets.assign(static_cast<size_t>(count) + 1, Vector3(0.0f));

    std::mt19937 random(_seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> spread(-_randomness, _randomness);
    // Points outside the unit sphere are redrawn so that directions do not bunch towards the
    // cube's corners; tiny ones would divide by nearly zero.
    auto randomDirection = [&]()
    {
        for (int attempt = 0; attempt < 16; ++attempt)
        {
            Vector3 v(unit(random), unit(random), unit(random));
            float sqr = SqrMagnitude(v);
            if (sqr > 0.0001f && sqr <= 1.0f)
                return v / std::sqrt(sqr);
        }
        return Vectors::Right;
    };

    Vector3 direction = randomDirection();
    for (int i = 1; i < count; ++i)
    {
        if (i > 1)
        {
            // Mostly the opposite way, turned by up to `randomness` about an arbitrary perpendicular.
            Vector3 axis = Normalize(Cross(direction, randomDirection()));
            if (SqrMagnitude(axis) == 0.0f)
                axis = Normalize(Cross(direction, Vectors::Up));
            direction = Rotate(AngleAxis(spread(random), axis), -direction);
        }
        // With 5 segments the fade runs 0.8, 0.6, 0.4, 0.2.
        float fade = _fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        _offsets[static_cast<size_t>(i)] = direction * _strength * fade;
    }
}

Vector3 ShakeTween::Shape(float t) const
{
    if (_offsets.size() < 2)
        return _start;
    t = Mathf::Clamp01(t);
    float scaled = t * static_cast<float>(_offsets.size() - 1);
    // At t = 1 with 6 offsets, scaled is 5; index stops at 4 with fraction 1, so index + 1 stays
    // in range.
    size_t index = std::min(static_cast<size_t>(scaled), _offsets.size() - 2);
    float fraction = scaled - static_cast<float>(index);
    return _start + LerpUnclamped(_offsets[index], _offsets[index + 1], fraction);
}

} // namespace Engine
