#pragma once
// A punch: the value springs towards start + punch and swings back, `vibrato` half-swings that fade out
// linearly, ending where it started. Swings behind the start are scaled by `elasticity` (0 never goes behind,
// 1 as far as in front). Owned like any TweenCore; main thread only.

#include "engine/tween/Vector3ShapeTween.h"

namespace Engine
{

class PunchTween final : public Vector3ShapeTween
{
public:
    PunchTween(TweenManager& manager, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
               const Vector3& punch, float duration, int vibrato, float elasticity);

protected:
    void PrepareShape(const Vector3& start) override;
    Vector3 Shape(float t) const override;

private:
    Vector3 _punch;
    int _halfSwings;
    float _elasticity; // 0..1
    Vector3 _start{0.0f};
};

} // namespace Engine
