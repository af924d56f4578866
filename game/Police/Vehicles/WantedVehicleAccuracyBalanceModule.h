#pragma once
// Sets a police car's turret aiming error from the accuracy record's row for the new star count whenever the
// stars change; with no row for the count the car keeps its error. A plain component on the police car
// template, beside its PoliceVehicleLogic; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

class PoliceVehicleAccuracyBalanceRecord;
class PoliceVehicleLogic;
class RecordService;
class WantedSystem;

class WantedVehicleAccuracyBalanceModule final : public Engine::Behaviour
{
public:
    void Construct(WantedSystem* wantedSystem, RecordService* recordService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void WantedLevelChanged(int prevLevel, int newLevel);

private:
    // The id of the record in the master record's list.
    std::string balanceRecord;
    Engine::Ref<PoliceVehicleLogic> policeVehicleLogic;
    const PoliceVehicleAccuracyBalanceRecord* _record = nullptr;
    WantedSystem* _wantedSystem = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _wantedConnection;
};
