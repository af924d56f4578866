#pragma once
// After every scored combo hit, sets the tank's maximum hit points (not the current ones) from the record's row for the
// combo total; with no row for it the tank keeps its value. On the tank template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

class ComboService;
class RecordService;
class TankHealthBalanceRecord;
class TankHealthModule;

class MayhemTankHealthBalanceModule final : public Velmora::Actors::ActorModuleOf<MayhemTankHealthBalanceModule>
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
    Engine::Ref<TankHealthModule> healthModule;
    const TankHealthBalanceRecord* _record = nullptr;
    ComboService* _comboService = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _comboConnection;
};
