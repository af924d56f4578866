#pragma once
// Base of the tweens that move a 3-vector along a shape rather than a straight line (punch, shake, jump,
// path). The start is read from the getter when the tween starts; the shape gives the value for an eased
// time. Owned like any TweenCore; main thread only.

#include "engine/math/Vector.h"
#include "engine/tween/TweenCore.h"

#include <functional>

namespace Engine
{

class Vector3ShapeTween : public TweenCore
{
public:
    Vector3ShapeTween(TweenManager& manager, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      float duration);

protected:
    void Startup() final;
    void ApplyLoop(int loopIndex, double loopTime, TweenEvents events) final;

    // Called once the start is known.
    virtual void PrepareShape(const Vector3& start) = 0;
    // Absolute value at eased time `t` (0 at the start, 1 at the end; overshooting eases go beyond).
    virtual Vector3 Shape(float t) const = 0;

private:
    std::function<Vector3()> _getter;
    std::function<void(Vector3)> _setter;
    Vector3 _start{0.0f};
};

} // namespace Engine
