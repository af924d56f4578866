#pragma once
// After every scored combo hit, sets its car's maximum health (what the next crash refills) from the record's
// row for the combo total. On the traffic and police car templates beside their VehicleLogic; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

class ComboService;
class RecordService;
class VehicleHealthBalanceRecord;
class VehicleLogic;

class MayhemVehicleHealthBalanceModule final : public Engine::Behaviour
{
public:
    void Construct(ComboService* comboService, RecordService* recordService);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    void OnCombo();

private:
    // The id of the record in the master record's list.
    std::string balanceRecord;
    Engine::Ref<VehicleLogic> vehicleLogic;
    const VehicleHealthBalanceRecord* _record = nullptr;
    ComboService* _comboService = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _comboConnection;
};
