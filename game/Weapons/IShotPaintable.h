#pragma once
// A surface that shots paint where they strike: guns, bullets and rockets look for it on the struck collider's
// own object. Implemented by the paintable props; main thread only.

#include "engine/math/Vector.h"

class IShotPaintable
{
public:
    virtual ~IShotPaintable() = default;
    // Paints a splat at the world point `point` with brush `size` and `hardness`; false when the surface does
    // not take shots' paint (a graffiti wall).
    virtual bool PaintShot(const Engine::Vector3& point, float size, float hardness) = 0;
};
