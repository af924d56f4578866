/*
 * Forwards a meter's enable and disable to the shared measuring system, and answers a getter by
 * fetching a whole sample from that system and returning one field of it. Nothing is measured or
 * cached here, so two getters called in a row can answer from different measurements when a job
 * finishes between them.
 */
#include "GeneralTools/SpeedometerSystem/Speedometer.h"

#include "GeneralTools/SpeedometerSystem/SpeedometerSystem.h"

BIRDTOWN_REGISTER_COMPONENT(Speedometer)

void Speedometer::Construct(SpeedometerSystem& speedometerSystem, PersistentUpdateService* /*persistentUpdateService*/)
{
    _speedometerSystem = &speedometerSystem;
}

void Speedometer::OnEnable()
{
    if (auto* system = _speedometerSystem.Get(); system != nullptr && system->IsSystemReady())
        system->Register(*this);
}

void Speedometer::OnDisable()
{
    if (auto* system = _speedometerSystem.Get(); system != nullptr && system->IsSystemReady())
        system->Unregister(*this);
}

Speedometer::SpeedometerData Speedometer::Sample() const
{
    SpeedometerData data;
    if (auto* system = _speedometerSystem.Get())
        system->TryGetData(*this, data);
    // A registered meter that has not been measured yet gives a sample holding just its starting
    // pose; callers get the defaults instead.
    return data.IsValid ? data : SpeedometerData();
}

float Speedometer::WorldLinearSpeed() const
{
    return Sample().WorldLinearSpeed;
}

float Speedometer::LocalLinearSpeed() const
{
    return Sample().LocalLinearSpeed;
}

float Speedometer::WorldAngularSpeed() const
{
    return Sample().WorldAngularSpeed;
}

float Speedometer::LocalAngularSpeed() const
{
    return Sample().LocalAngularSpeed;
}

float Speedometer::OriginAngularSpeed() const
{
    return Sample().OriginAngularSpeed;
}

Engine::Vector3 Speedometer::DirectionGlobal() const
{
    return Sample().WorldDirection;
}

Engine::Vector3 Speedometer::DirectionLocal() const
{
    return Sample().LocalDirection;
}

Engine::Vector3 Speedometer::AxisAngularSpeed() const
{
    return Sample().AxisAngularSpeed;
}
