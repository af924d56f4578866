/*
 * Overwrites the producer's threshold in its own by-value copy, so the caller's record stays
 * unchanged, then notifies typed listeners before the argument-free event.
 */
#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(HitRecieverBase)

void HitRecieverBase::Hit(HitParams hitParams)
{
    hitParams.ImpulseTrigger = _impulseTrigger;
    if (OnHit.HasHandlers())
        OnHit.Invoke(hitParams);
    HitEvent.Invoke();
}

void HitRecieverBase::Serialize(Engine::Archive& archive)
{
    archive.Field("_impulseTrigger", _impulseTrigger);
    archive.Field("_hitSourceTag", _hitSourceTag);
}
