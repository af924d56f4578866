#pragma once
// Jumps: the value travels in a straight line to the end while its y rises and falls `jumpCount` times,
// each hop `jumpPower` high (a parabola, up fast and down fast like a thrown body). Owned like any
// TweenCore; main thread only.

#include "engine/tween/Vector3ShapeTween.h"

namespace Engine
{

class JumpTween final : public Vector3ShapeTween
{
public:
    JumpTween(TweenManager& manager, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
              const Vector3& end, float jumpPower, int jumpCount, float duration);

protected:
    void PrepareShape(const Vector3& start) override;
    Vector3 Shape(float t) const override;

private:
    Vector3 _endSetting;
    float _jumpPower; // metres above the straight line at the top of each hop
    int _jumpCount;
    Vector3 _start{0.0f};
    Vector3 _end{0.0f};
};

} // namespace Engine
