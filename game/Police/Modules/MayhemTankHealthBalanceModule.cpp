#include "Police/Modules/MayhemTankHealthBalanceModule.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Balance/TankHealthBalanceRecord.h"
#include "Police/Combo/ComboService.h"
#include "Police/Tank/TankHealthModule.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemTankHealthBalanceModule)

void MayhemTankHealthBalanceModule::Construct(ComboService* comboService, RecordService* recordService)
{
    _comboService = comboService;
    _recordService = recordService;
}

void MayhemTankHealthBalanceModule::Serialize(Engine::Archive& archive)
{
    archive.Field("balanceRecord", balanceRecord);
    archive.Field("healthModule", healthModule);
}

void MayhemTankHealthBalanceModule::InitializeModule()
{
    if (_recordService != nullptr && !balanceRecord.empty())
        _record = _recordService->GetRecord<TankHealthBalanceRecord>(balanceRecord);
    if (_comboService != nullptr)
        _comboConnection = _comboService->OnCombo.Subscribe([this](const ComboViewContext&) { OnCombo(); });
}

void MayhemTankHealthBalanceModule::OnDestroy()
{
    _comboConnection.Reset();
}

void MayhemTankHealthBalanceModule::OnCombo()
{
    TankHealthModule* state = healthModule.Get();
    if (state == nullptr || _record == nullptr || _comboService == nullptr)
        return;
    if (const auto* row = _record->GetMaxHealth(_comboService->Points()))
        state->OverrideMaxHealth(row->Value);
}
