#pragma once
// The receiving end of every impact: sits on a target's physics object (or a body part) and
// hands each HitParams to its listeners unfiltered. Producers find it with a component lookup
// and call Hit; the collision and trigger variants make hits from physics contacts and apply
// the tag and threshold tests themselves. Main thread.

#include "Player/HitReciever/HitParams.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <string>

class HitRecieverBase : public Engine::Behaviour
{
public:
    // Delivers a hit: the record's ImpulseTrigger becomes this receiver's threshold, then the
    // code listeners and the scene event are called. No tag or threshold test here.
    void Hit(HitParams hitParams);

    float ImpulseTrigger() const { return _impulseTrigger; }
    const std::string& HitSourceTag() const { return _hitSourceTag; }

    void Serialize(Engine::Archive& archive) override;

    Engine::Event<HitParams> OnHit;
    // The designers' argument-free hook, raised after OnHit (also without code listeners).
    Engine::Event<> HitEvent;

protected:
    // Minimum strength for the collision and trigger variants.
    float _impulseTrigger = 2.0f;
    // When not empty, the collision and trigger variants accept only objects with this tag.
    std::string _hitSourceTag = "HitSource";
};
