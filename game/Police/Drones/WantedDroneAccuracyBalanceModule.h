#pragma once
// Sets a drone's aiming error from the accuracy record's row for the new star count whenever the stars
// change; with no row for the count the drone keeps its error. On the police drone template; main thread.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

class DroneAccuracyBalanceRecord;
class DroneAttackState;
class RecordService;
class WantedSystem;

class WantedDroneAccuracyBalanceModule final : public Velmora::Actors::ActorModuleOf<WantedDroneAccuracyBalanceModule>
{
public:
    void Construct(WantedSystem* wantedSystem, RecordService* recordService);
    void InitializeModule() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void WantedLevelChanged(int prevLevel, int newLevel);

private:
    // The id of the record in the master record's list.
    std::string _balanceRecord;
    Engine::Ref<DroneAttackState> _attackState;
    const DroneAccuracyBalanceRecord* _record = nullptr;
    WantedSystem* _wantedSystem = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _wantedConnection;
};
