#pragma once
// What every mayhem balance module shares: once started it finds its record by id, and after every scored combo
// hit hands the record, the combo total and its target to `Rows::Apply`, which sets the target's values from the
// rows the record has for that total (a value with no row stays). `TBase` is the engine base the module sits on;
// the module starts listening when its owner calls Listen(). Base of the mayhem modules; main thread only.

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Combo/ComboService.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <string>

// `Rows` gives the serialised names of the record's id (`Record`) and of the target (`Target`), and
// `static void Apply(const TRecord&, int comboPoints, TTarget&)`.
template <typename TBase, typename TTarget, typename TRecord, typename Rows> class MayhemBalanceModule : public TBase
{
public:
    void Construct(ComboService* comboService, RecordService* recordService)
    {
        _comboService = comboService;
        _recordService = recordService;
    }
    void Serialize(Engine::Archive& archive) override
    {
        archive.Field(Rows::Record, _balanceRecord);
        archive.Field(Rows::Target, _target);
    }
    void OnDestroy() override { _comboConnection.Reset(); }

    void OnCombo()
    {
        TTarget* target = _target.Get();
        if (target == nullptr || _record == nullptr || _comboService == nullptr)
            return;
        Rows::Apply(*_record, _comboService->Points(), *target);
    }

protected:
    void Listen()
    {
        if (_recordService != nullptr && !_balanceRecord.empty())
            _record = _recordService->template GetRecord<TRecord>(_balanceRecord);
        if (_comboService != nullptr)
            _comboConnection = _comboService->OnCombo.Subscribe([this](const ComboViewContext&) { OnCombo(); });
    }

private:
    // The id of the record in the master record's list.
    std::string _balanceRecord;
    Engine::Ref<TTarget> _target;
    const TRecord* _record = nullptr;
    ComboService* _comboService = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _comboConnection;
};
