#pragma once
// What a gun's shot needs of a prop it lands on: whether the prop may break now, and breaking it. Breakable
// implements it; the gun looks it up on the object hit or a parent. Main thread only.

#include "engine/math/Vector.h"

class IShotBreakable
{
public:
    virtual ~IShotBreakable() = default;

    // Still whole, allowed to break (no unbreakable window) and active in the hierarchy.
    virtual bool CanBreakFromShot() const = 0;
    // A zero vector asks for the fallback launch of the pieces; otherwise it is their velocity (metres per second).
    virtual void Break(const Engine::Vector3& customForce) = 0;
};
