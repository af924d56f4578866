#include "Police/Modules/MayhemTankAttackBalanceModule.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Balance/TankAttackBalanceRecord.h"
#include "Police/Combo/ComboService.h"
#include "Police/Tank/TankAttackState.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemTankAttackBalanceModule)

void MayhemTankAttackBalanceModule::Construct(ComboService* comboService, RecordService* recordService)
{
    _comboService = comboService;
    _recordService = recordService;
}

void MayhemTankAttackBalanceModule::Serialize(Engine::Archive& archive)
{
    archive.Field("balanceRecord", balanceRecord);
    archive.Field("attackState", attackState);
}

void MayhemTankAttackBalanceModule::InitializeModule()
{
    if (_recordService != nullptr && !balanceRecord.empty())
        _record = _recordService->GetRecord<TankAttackBalanceRecord>(balanceRecord);
    if (_comboService != nullptr)
        _comboConnection = _comboService->OnCombo.Subscribe([this](const ComboViewContext&) { OnCombo(); });
}

void MayhemTankAttackBalanceModule::OnDestroy()
{
    _comboConnection.Reset();
}

void MayhemTankAttackBalanceModule::OnCombo()
{
    TankAttackState* state = attackState.Get();
    if (state == nullptr || _record == nullptr || _comboService == nullptr)
        return;
    if (const auto* row = _record->GetAttackPeriod(_comboService->Points()))
        state->OverrideAttackPeriod(row->Value);
}
