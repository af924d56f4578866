/*
 * Knocks the actor out once on the hit, then restarts the knockout state's timer on every update,
 * until StopEffect clears the active flag.
 */
#include "Actors/Modules/Effects/HarpoonEffect.h"

#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/StateMachine/ActorStates/ActorKnockoutState.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(HarpoonEffect)

void HarpoonEffect::Construct(Velmora::Actors::HealthModule& healthModule)
{
    _healthModule = &healthModule;
}

void HarpoonEffect::Serialize(Engine::Archive& archive)
{
    ActorEffect::Serialize(archive);
    archive.Field("_knockoutState", _knockoutState);
}

void HarpoonEffect::StartEffect(const HitParams&)
{
    _isActive = true;
    if (_healthModule != nullptr)
        _healthModule->KnockOut(ImpactType::Harpoon, Engine::Vector3(0.0f), Engine::Vector3(0.0f), true);
}

void HarpoonEffect::UpdateEffect(float)
{
    // Without this restart the knockout would run on its own timer; when the reference yields
    // null, that is what happens.
    if (Velmora::Actors::ActorKnockoutState* knockout = _knockoutState.Get())
        knockout->ResetTimer();
}

void HarpoonEffect::StopEffect()
{
    _isActive = false;
}
