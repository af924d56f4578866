/*
 * Forwards star changes from the wanted system to one police car: Start looks the record up once
 * by name and subscribes, and WantedLevelChanged hands the matching row to the car. Without a
 * record or a car, a change passes without effect.
 */
#include "Police/Vehicles/WantedVehicleAccuracyBalanceModule.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Balance/PoliceVehicleAccuracyBalanceRecord.h"
#include "Police/Vehicles/PoliceVehicleLogic.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(WantedVehicleAccuracyBalanceModule)

void WantedVehicleAccuracyBalanceModule::Construct(WantedSystem* wantedSystem, RecordService* recordService)
{
    _wantedSystem = wantedSystem;
    _recordService = recordService;
}

void WantedVehicleAccuracyBalanceModule::Serialize(Engine::Archive& archive)
{
    archive.Field("balanceRecord", balanceRecord);
    archive.Field("policeVehicleLogic", policeVehicleLogic);
}

void WantedVehicleAccuracyBalanceModule::Start()
{
    // The lookup comes before the subscription, so the first change delivered already finds
    // _record filled in.
    if (_recordService != nullptr && !balanceRecord.empty())
        _record = _recordService->GetRecord<PoliceVehicleAccuracyBalanceRecord>(balanceRecord);
    if (_wantedSystem != nullptr)
        _wantedConnection = _wantedSystem->OnWantedLevelChanged.Subscribe([this](int previous, int current)
                                                                          { WantedLevelChanged(previous, current); });
}

void WantedVehicleAccuracyBalanceModule::OnDestroy()
{
    // The subscribed lambda captures this, so the connection has to end before the component does.
    _wantedConnection.Reset();
}

void WantedVehicleAccuracyBalanceModule::WantedLevelChanged(int, int newLevel)
{
    PoliceVehicleLogic* car = policeVehicleLogic.Get();
    if (car == nullptr || _record == nullptr)
        return;
    if (const WantedBalanceValueFloat* row = _record->GetAccuracy(newLevel))
        car->OverrideAccuracy(*row);
}
