/*
 * Makes a drone's knock-out duration follow the combo total. InitializeModule finds the record by
 * its id and subscribes to OnCombo, and from then on each event hands the row for the current
 * points to the knock-out state. The subscription lasts until OnDestroy.
 */
#include "Police/Drones/MayhemDroneKnockoutBalanceModule.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Balance/DroneKnockoutBalanceRecord.h"
#include "Police/Combo/ComboService.h"
#include "Police/Drones/DroneKnockOutState.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemDroneKnockoutBalanceModule)

void MayhemDroneKnockoutBalanceModule::Construct(ComboService* comboService, RecordService* recordService)
{
    _comboService = comboService;
    _recordService = recordService;
}

void MayhemDroneKnockoutBalanceModule::Serialize(Engine::Archive& archive)
{
    archive.Field("balanceRecord", balanceRecord);
    archive.Field("knockoutState", knockoutState);
}

void MayhemDroneKnockoutBalanceModule::InitializeModule()
{
    if (_recordService != nullptr && !balanceRecord.empty())
        _record = _recordService->GetRecord<DroneKnockoutBalanceRecord>(balanceRecord);
    if (_comboService != nullptr)
        _comboConnection = _comboService->OnCombo.Subscribe([this](const ComboViewContext&) { OnCombo(); });
}

void MayhemDroneKnockoutBalanceModule::OnDestroy()
{
    // The handler captures this module, so the connection must not outlive it.
    _comboConnection.Reset();
}

void MayhemDroneKnockoutBalanceModule::OnCombo()
{
    DroneKnockOutState* target = knockoutState.Get();
    if (target == nullptr || _record == nullptr || _comboService == nullptr)
        return;
    const int points = _comboService->Points();
    // A null row means the record has nothing for this total; the duration set last then stays in
    // force.
    if (const auto* row = _record->GetKnockoutDuration(points))
        target->OverrideKnockoutDuration(*row);
}
