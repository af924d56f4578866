#include "Police/Drones/MayhemDroneSpeedBalanceModule.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Balance/DroneSpeedBalanceRecord.h"
#include "Police/Combo/ComboService.h"
#include "Police/Drones/DroneAttackState.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemDroneSpeedBalanceModule)

void MayhemDroneSpeedBalanceModule::Construct(ComboService* comboService, RecordService* recordService)
{
    _comboService = comboService;
    _recordService = recordService;
}

void MayhemDroneSpeedBalanceModule::Serialize(Engine::Archive& archive)
{
    archive.Field("balanceRecord", balanceRecord);
    archive.Field("attackState", attackState);
}

void MayhemDroneSpeedBalanceModule::InitializeModule()
{
    if (_recordService != nullptr && !balanceRecord.empty())
        _record = _recordService->GetRecord<DroneSpeedBalanceRecord>(balanceRecord);
    if (_comboService != nullptr)
        _comboConnection = _comboService->OnCombo.Subscribe([this](const ComboViewContext&) { OnCombo(); });
}

void MayhemDroneSpeedBalanceModule::OnDestroy()
{
    _comboConnection.Reset();
}

void MayhemDroneSpeedBalanceModule::OnCombo()
{
    DroneAttackState* target = attackState.Get();
    if (target == nullptr || _record == nullptr || _comboService == nullptr)
        return;
    const int points = _comboService->Points();
    if (const auto* row = _record->GetSpeed(points))
        target->OverrideSpeed(*row);
}
