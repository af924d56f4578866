#pragma once
// After every scored combo hit, sets the range a police drone's knock-out time is drawn from by the record's
// row for the combo total; with no row it keeps its range. On the police drone template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

class ComboService;
class RecordService;
class DroneKnockoutBalanceRecord;
class DroneKnockOutState;

class MayhemDroneKnockoutBalanceModule final : public Velmora::Actors::ActorModuleOf<MayhemDroneKnockoutBalanceModule>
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
    Engine::Ref<DroneKnockOutState> knockoutState;
    const DroneKnockoutBalanceRecord* _record = nullptr;
    ComboService* _comboService = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _comboConnection;
};
