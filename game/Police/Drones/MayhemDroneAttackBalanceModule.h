#pragma once
// After every scored combo hit, sets a police drone's bullet damage, burst pause range, shots per burst and
// firing distance from the record's rows for the combo total; a value with no row stays. On the police drone
// template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

class ComboService;
class RecordService;
class DroneAttackBalaceRecord;
class DroneAttackState;

class MayhemDroneAttackBalanceModule final : public Velmora::Actors::ActorModuleOf<MayhemDroneAttackBalanceModule>
{
public:
    void Construct(ComboService* comboService, RecordService* recordService);
    void InitializeModule() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnCombo();

private:
    // The id of the record in the master record's list.
    std::string balanceRecord;
    Engine::Ref<DroneAttackState> attackState;
    const DroneAttackBalaceRecord* _record = nullptr;
    ComboService* _comboService = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _comboConnection;
};
