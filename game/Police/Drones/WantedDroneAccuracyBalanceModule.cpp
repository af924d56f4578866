/*
 * Sets a drone's accuracy value to match the wanted level. InitializeModule fetches the record
 * once and subscribes to level changes, and each change looks up the row for the new level and
 * hands it to the attack state. Nothing is applied at start, so the state's own value holds until
 * a change arrives.
 */
#include "Police/Drones/WantedDroneAccuracyBalanceModule.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Balance/DroneAccuracyBalanceRecord.h"
#include "Police/Drones/DroneAttackState.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(WantedDroneAccuracyBalanceModule)

void WantedDroneAccuracyBalanceModule::Construct(WantedSystem* wantedSystem, RecordService* recordService)
{
    _wantedSystem = wantedSystem;
    _recordService = recordService;
}

void WantedDroneAccuracyBalanceModule::Serialize(Engine::Archive& archive)
{
    archive.Field("balanceRecord", _balanceRecord);
    archive.Field("attackState", _attackState);
}

void WantedDroneAccuracyBalanceModule::InitializeModule()
{
    // With an empty id or no record service _record stays null, and level changes are then
    // ignored.
    if (_recordService != nullptr && !_balanceRecord.empty())
        _record = _recordService->GetRecord<DroneAccuracyBalanceRecord>(_balanceRecord);
    if (_wantedSystem != nullptr)
        _wantedConnection = _wantedSystem->OnWantedLevelChanged.Subscribe([this](int previous, int current)
                                                                          { WantedLevelChanged(previous, current); });
}

void WantedDroneAccuracyBalanceModule::OnDestroy()
{
    _wantedConnection.Reset();
}

// Only the new level picks the row, so rising or falling to the same count gives the same result.
void WantedDroneAccuracyBalanceModule::WantedLevelChanged(int, int newLevel)
{
    DroneAttackState* state = _attackState.Get();
    if (state == nullptr || _record == nullptr)
        return;
    if (const WantedBalanceValueFloat* row = _record->GetAccuracy(newLevel))
        state->OverrideAccuracy(*row);
}
