/*
 * Retunes a drone's attack state as the combo total changes. InitializeModule looks the record up
 * once and subscribes to OnCombo; each event then reads the current total and passes the matching
 * rows on to the attack state. Nothing is applied at start, so the drone keeps its own values
 * until a combo comes in.
 */
#include "Police/Drones/MayhemDroneAttackBalanceModule.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Balance/DroneAttackBalaceRecord.h"
#include "Police/Combo/ComboService.h"
#include "Police/Drones/DroneAttackState.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MayhemDroneAttackBalanceModule)

void MayhemDroneAttackBalanceModule::Construct(ComboService* comboService, RecordService* recordService)
{
    _comboService = comboService;
    _recordService = recordService;
}

void MayhemDroneAttackBalanceModule::Serialize(Engine::Archive& archive)
{
    archive.Field("balanceRecord", balanceRecord);
    archive.Field("attackState", attackState);
}

void MayhemDroneAttackBalanceModule::InitializeModule()
{
    // An empty id or a missing record service leaves _record null, and OnCombo then does nothing.
    if (_recordService != nullptr && !balanceRecord.empty())
        _record = _recordService->GetRecord<DroneAttackBalaceRecord>(balanceRecord);
    if (_comboService != nullptr)
        _comboConnection = _comboService->OnCombo.Subscribe([this](const ComboViewContext&) { OnCombo(); });
}

void MayhemDroneAttackBalanceModule::OnDestroy()
{
    _comboConnection.Reset();
}

void MayhemDroneAttackBalanceModule::OnCombo()
{
    DroneAttackState* target = attackState.Get();
    if (target == nullptr || _record == nullptr || _comboService == nullptr)
        return;
    const int points = _comboService->Points();
    const auto* period = _record->GetAttackPeriod(points);
    const auto* damage = _record->GetDamage(points);
    const auto* amount = _record->GetAttackAmount(points);
    const auto* distance = _record->GetAttackDistance(points);
    // The four rows are looked up separately, so one total may change the damage and leave the
    // attack period as it was.
    if (damage != nullptr)
        target->OverrideDamage(*damage);
    if (period != nullptr)
        target->OverrideAttackPeriod(*period);
    if (amount != nullptr)
        target->OverrideAttackAmount(*amount);
    if (distance != nullptr)
        target->OverrideAttackDistance(*distance);
}
