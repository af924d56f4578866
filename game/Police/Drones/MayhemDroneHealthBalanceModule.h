#pragma once
// After every scored combo hit, sets the maximum health (not the current one) of a police drone or the police
// helicopter from the record's row for the combo total; with no row it keeps its value. On those templates;
// main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

class ComboService;
class RecordService;
class DroneHealthBalanceRecord;
class DroneHealthModule;

class MayhemDroneHealthBalanceModule final : public Velmora::Actors::ActorModuleOf<MayhemDroneHealthBalanceModule>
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
    Engine::Ref<DroneHealthModule> healthModule;
    const DroneHealthBalanceRecord* _record = nullptr;
    ComboService* _comboService = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _comboConnection;
};
