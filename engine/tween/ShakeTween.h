#pragma once
// A shake: the value jumps between random offsets around its start, about `vibrato` per second, each mostly
// opposite the last (`randomness` degrees of spread), optionally fading out, and ends at the start. The same
// seed gives the same shake. Owned like any TweenCore; main thread only.

#include "engine/tween/Vector3ShapeTween.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class ShakeTween final : public Vector3ShapeTween
{
public:
    ShakeTween(TweenManager& manager, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
               float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut, uint32_t seed);

protected:
    void PrepareShape(const Vector3& start) override;
    Vector3 Shape(float t) const override;

private:
    Vector3 _strength; // largest offset per axis
    int _vibrato;      // offsets per second
    float _randomness; // degrees, 0..180
    bool _fadeOut;
    uint32_t _seed;
    Vector3 _start{0.0f};
    std::vector<Vector3> _offsets; // first and last are zero
};

} // namespace Engine
