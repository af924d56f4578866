#pragma once
// A receiver that makes a hit when a collision with another rigid body begins on its object:
// tagged sources only (unless the tag is empty), at a relative speed of at least the
// threshold, at the mean of the contact points. Static colliders and articulation links make
// no hits. Main thread, after the physics step.

#include "Player/HitReciever/HitRecieverBase.h"

class HitReciever : public HitRecieverBase
{
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
};
