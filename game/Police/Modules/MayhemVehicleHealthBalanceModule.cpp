/*
 * Resolves the balance record once at start, then on each combo event looks up the row for the
 * current total and hands its value to the car. Construct and Serialize must have filled the
 * services and the record id before Start runs.
 */
#include "Police/Modules/MayhemVehicleHealthBalanceModule.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Balance/VehicleHealthBalanceRecord.h"
#include "Police/Combo/ComboService.h"
#include "Police/Vehicles/VehicleLogic.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemVehicleHealthBalanceModule)

void MayhemVehicleHealthBalanceModule::Construct(ComboService* comboService, RecordService* recordService)
{
    _comboService = comboService;
    _recordService = recordService;
}

void MayhemVehicleHealthBalanceModule::Serialize(Engine::Archive& archive)
{
    archive.Field("balanceRecord", balanceRecord);
    archive.Field("vehicleLogic", vehicleLogic);
}

void MayhemVehicleHealthBalanceModule::Start()
{
    // A missing service or an empty id leaves the record null, and OnCombo then returns early, so
    // the car keeps its health.
    if (_recordService != nullptr && !balanceRecord.empty())
        _record = _recordService->GetRecord<VehicleHealthBalanceRecord>(balanceRecord);
    if (_comboService != nullptr)
        _comboConnection = _comboService->OnCombo.Subscribe([this](const ComboViewContext&) { OnCombo(); });
}

void MayhemVehicleHealthBalanceModule::OnDestroy()
{
    _comboConnection.Reset();
}

void MayhemVehicleHealthBalanceModule::OnCombo()
{
    VehicleLogic* car = vehicleLogic.Get();
    if (car == nullptr || _record == nullptr || _comboService == nullptr)
        return;
    if (const auto* row = _record->GetMaxHealth(_comboService->Points()))
        car->OverrideMaxHealth(row->Value);
}
