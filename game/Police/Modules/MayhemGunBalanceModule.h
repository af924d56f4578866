#pragma once
// What the handgun, rifle and sniper mayhem modules share: after every scored combo hit the fight state's damage
// to the bird and time between shots are set from the record's rows for the combo total; a value with no row
// stays as it is. Base of the three actor modules on armed police templates; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GameSystems/RecordService/RecordService.h"
#include "Police/Combo/ComboService.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <string>

// `Names` gives the serialised names of the two fields and the record's two lookups.
template <typename TSelf, typename TState, typename TRecord, typename Names>
class MayhemGunBalanceModule : public Velmora::Actors::ActorModuleOf<TSelf>
{
public:
    void Construct(ComboService* comboService, RecordService* recordService)
    {
        _comboService = comboService;
        _recordService = recordService;
    }
    void Serialize(Engine::Archive& archive) override
    {
        archive.Field(Names::Record, _balanceRecord);
        archive.Field(Names::State, _state);
    }
    void InitializeModule() override
    {
        if (_recordService != nullptr && !_balanceRecord.empty())
            _record = _recordService->template GetRecord<TRecord>(_balanceRecord);
        if (_comboService != nullptr)
            _comboConnection = _comboService->OnCombo.Subscribe([this](const ComboViewContext&) { OnCombo(); });
    }
    void OnDestroy() override { _comboConnection.Reset(); }

    void OnCombo()
    {
        TState* state = _state.Get();
        if (state == nullptr || _record == nullptr || _comboService == nullptr)
            return;
        const int points = _comboService->Points();
        const auto* period = Names::Period(*_record, points);
        if (const auto* damage = Names::Damage(*_record, points))
            state->OverrideDamage(damage->Value);
        if (period != nullptr)
            state->OverrideAttackPeriod(period->Value);
    }

private:
    // The id of the record in the master record's list.
    std::string _balanceRecord;
    Engine::Ref<TState> _state;
    const TRecord* _record = nullptr;
    ComboService* _comboService = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _comboConnection;
};
