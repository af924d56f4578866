#pragma once
// What the handgun and rifle accuracy modules share: on every star change the gun state's inaccuracy is set
// from the actor accuracy record's row for the new count; with no row the state keeps its own. Base of the
// two actor modules on armed actors' templates; main thread.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GameSystems/RecordService/RecordService.h"
#include "Police/Balance/ActorAccuracyBalanceRecord.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <string>

template <typename TSelf, typename TState>
class WantedActorAccuracyBalanceModule : public Velmora::Actors::ActorModuleOf<TSelf>
{
public:
    void Construct(WantedSystem* wantedSystem, RecordService* recordService)
    {
        _wantedSystem = wantedSystem;
        _recordService = recordService;
    }
    void Serialize(Engine::Archive& archive) override
    {
        archive.Field("balanceRecord", _balanceRecord);
        archive.Field("handgunShootState", _state);
    }
    void InitializeModule() override
    {
        if (_recordService != nullptr && !_balanceRecord.empty())
            _record = _recordService->template GetRecord<ActorAccuracyBalanceRecord>(_balanceRecord);
        if (_wantedSystem != nullptr)
            _wantedConnection = _wantedSystem->OnWantedLevelChanged.Subscribe(
                [this](int previous, int current) { WantedLevelChanged(previous, current); });
    }
    void OnDestroy() override { _wantedConnection.Reset(); }

    void WantedLevelChanged(int, int newLevel)
    {
        TState* state = _state.Get();
        if (state == nullptr || _record == nullptr)
            return;
        if (const WantedBalanceValueFloat* row = _record->GetAccuracy(newLevel))
            state->OverrideAccuracy(row->Value);
    }

private:
    // The id of the record in the master record's list.
    std::string _balanceRecord;
    // Named as the handgun's for both kinds, as the authored data has it.
    Engine::Ref<TState> _state;
    const ActorAccuracyBalanceRecord* _record = nullptr;
    WantedSystem* _wantedSystem = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _wantedConnection;
};
