#pragma once
// After every scored combo hit, sets how fast a police drone flies (its pursuit speed and its movement's speed)
// from the record's row for the combo total; with no row it keeps its speed. On the police drone template;
// main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

class ComboService;
class RecordService;
class DroneSpeedBalanceRecord;
class DroneAttackState;

class MayhemDroneSpeedBalanceModule final : public Velmora::Actors::ActorModuleOf<MayhemDroneSpeedBalanceModule>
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
    const DroneSpeedBalanceRecord* _record = nullptr;
    ComboService* _comboService = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _comboConnection;
};
