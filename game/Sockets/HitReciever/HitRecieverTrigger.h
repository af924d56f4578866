#pragma once
// A receiver on a trigger that makes a hit when a collider with a rigid body enters: tagged
// sources only (the body's object or the collider's own, unless the tag is empty). A
// kinematic body always hits, with its forward axis as impulse; a dynamic one needs a speed
// of at least the threshold and hits with its velocity. Main thread, after the physics step.

#include "Player/HitReciever/HitRecieverBase.h"

class HitRecieverTrigger : public HitRecieverBase
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};
