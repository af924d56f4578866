/*
 * Passes a break on to the wanted system. Awake finds the breakable and subscribes, and OnBreak
 * then picks one of two ways to apply _value, depending on _raiseUpToMinLevel.
 */
#include "Interactables/Breakables/BreakableRaiseWantedLevel.h"

#include "Interactables/Breakables/Breakable.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(BreakableRaiseWantedLevel)

void BreakableRaiseWantedLevel::Construct(WantedSystem* wantedSystem)
{
    _wantedSystem = wantedSystem;
}

void BreakableRaiseWantedLevel::Serialize(Engine::Archive& archive)
{
    archive.Field("_breakable", _breakable);
    archive.Field("_raiseUpToMinLevel", _raiseUpToMinLevel);
    archive.Field("_value", _value);
}

void BreakableRaiseWantedLevel::Awake()
{
    // An unset reference falls back to a breakable on this object or below it, inactive ones
    // included.
    if (!_breakable)
        _breakable = GetComponentInChildren<Breakable>(true);
    if (_breakable)
        _breakConnection = _breakable->OnBreak.Subscribe(
            [this](Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>&) { OnBreak(); });
}

void BreakableRaiseWantedLevel::OnBreak()
{
    if (_wantedSystem == nullptr)
        return;
    // As a minimum, _value can lift the level but not lower it: 3 against a current level of 2
    // sets 3, against 4 it does nothing.
    if (!_raiseUpToMinLevel)
        _wantedSystem->IncreaseWantedLevel(_value);
    else if (_value > static_cast<float>(_wantedSystem->WantedLevel()))
        _wantedSystem->SetWantedLevel(_value);
}
