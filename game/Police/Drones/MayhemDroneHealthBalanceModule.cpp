/*
 * Makes a drone's maximum health follow the combo total. The record is fetched once in
 * InitializeModule, which also subscribes to OnCombo, and each event then looks up the row for the
 * current points. OnDestroy ends the subscription.
 */
#include "Police/Drones/MayhemDroneHealthBalanceModule.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Balance/DroneHealthBalanceRecord.h"
#include "Police/Combo/ComboService.h"
#include "Police/Drones/DroneHealthModule.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemDroneHealthBalanceModule)

void MayhemDroneHealthBalanceModule::Construct(ComboService* comboService, RecordService* recordService)
{
    _comboService = comboService;
    _recordService = recordService;
}

void MayhemDroneHealthBalanceModule::Serialize(Engine::Archive& archive)
{
    archive.Field("balanceRecord", balanceRecord);
    archive.Field("healthModule", healthModule);
}

void MayhemDroneHealthBalanceModule::InitializeModule()
{
    if (_recordService != nullptr && !balanceRecord.empty())
        _record = _recordService->GetRecord<DroneHealthBalanceRecord>(balanceRecord);
    // This subscribes even when no record was found; OnCombo tests for that on each event.
    if (_comboService != nullptr)
        _comboConnection = _comboService->OnCombo.Subscribe([this](const ComboViewContext&) { OnCombo(); });
}

void MayhemDroneHealthBalanceModule::OnDestroy()
{
    _comboConnection.Reset();
}

void MayhemDroneHealthBalanceModule::OnCombo()
{
    DroneHealthModule* target = healthModule.Get();
    if (target == nullptr || _record == nullptr || _comboService == nullptr)
        return;
    // The total comes from the service, since the subscription drops the event's own context.
    const int points = _comboService->Points();
    if (const auto* row = _record->GetMaxHealth(points))
        target->OverrideMaxHealh(*row);
}
