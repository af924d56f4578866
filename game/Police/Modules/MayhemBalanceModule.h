#pragma once
// What every balance module shares: once started it finds its record by id, and whenever its trigger fires (by
// default every scored combo hit) hands the record, the trigger's value (the combo total) and its target to
// `Rows::Apply`, which sets the target's values from the rows the record has for that value (a value with no row
// stays). `TBase` is the engine base the module sits on; the module starts listening when its owner calls
// Listen(). Base of the mayhem and wanted-level balance modules; main thread only.

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Combo/ComboService.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <string>

// The mayhem trigger: after every scored combo hit, with the combo total.
struct ComboBalanceTrigger
{
    using Source = ComboService;
    template <typename F> static Engine::ScopedConnection Subscribe(ComboService& combo, F apply)
    {
        return combo.OnCombo.Subscribe([&combo, apply](const ComboViewContext&) { apply(combo.Points()); });
    }
};

// `Rows` gives the serialised names of the record's id (`Record`) and of the target (`Target`), and
// `static void Apply(const TRecord&, int value, TTarget&)`. `TTrigger` gives its `Source` and
// `Subscribe(Source&, apply)`, which calls `apply(value)` whenever it fires.
template <typename TBase, typename TTarget, typename TRecord, typename Rows, typename TTrigger = ComboBalanceTrigger>
class MayhemBalanceModule : public TBase
{
public:
    void Construct(typename TTrigger::Source* source, RecordService* recordService)
    {
        _source = source;
        _recordService = recordService;
    }
    void Serialize(Engine::Archive& archive) override
    {
        archive.Field(Rows::Record, _balanceRecord);
        archive.Field(Rows::Target, _target);
    }
    void OnDestroy() override { _connection.Reset(); }

protected:
    void Listen()
    {
        if (_recordService != nullptr && !_balanceRecord.empty())
            _record = _recordService->template GetRecord<TRecord>(_balanceRecord);
        if (_source != nullptr)
            _connection = TTrigger::Subscribe(*_source, [this](int value) { Apply(value); });
    }

private:
    void Apply(int value)
    {
        TTarget* target = _target.Get();
        if (target == nullptr || _record == nullptr)
            return;
        Rows::Apply(*_record, value, *target);
    }

    // The id of the record in the master record's list.
    std::string _balanceRecord;
    Engine::Ref<TTarget> _target;
    const TRecord* _record = nullptr;
    typename TTrigger::Source* _source = nullptr;
    RecordService* _recordService = nullptr;
    Engine::ScopedConnection _connection;
};
