#pragma once
// Answers lookups of config records by kind and id over the MasterRecord set in scene data. Lookups walk the
// list in order and the first match wins; a derived kind matches a lookup for its base. The records load on the
// first lookup. A scene component bound once per context by RecordServiceInstaller. Main thread only.

#include "GameSystems/RecordService/MasterRecord.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The combo multiplier's record kind, defined by the combo feature.
class MultiplierRecord;

class RecordService final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    // The first record that is a T; null (logged) when there is none.
    template <typename T> T* GetRecord()
    {
        for (const std::unique_ptr<Record>& record : Records())
            if (auto* typed = dynamic_cast<T*>(record.get()))
                return typed;
        Engine::Log::Error("[RecordService] No Record of type {} was found", Engine::UnqualifiedTypeName(typeid(T)));
        return nullptr;
    }

    // The first T whose Id equals id (exact, case-sensitive); null (logged) when there is none.
    template <typename T> T* GetRecord(const std::string& id)
    {
        for (const std::unique_ptr<Record>& record : Records())
            if (auto* typed = dynamic_cast<T*>(record.get()); typed != nullptr && record->Id() == id)
                return typed;
        Engine::Log::Error("[RecordService] No Record as {} or missing record with ID: {}",
                           Engine::UnqualifiedTypeName(typeid(T)), id);
        return nullptr;
    }

    // Every T in list order; when there is none, logged and empty.
    template <typename T> std::vector<T*> GetAllRecords()
    {
        std::vector<T*> found;
        for (const std::unique_ptr<Record>& record : Records())
            if (auto* typed = dynamic_cast<T*>(record.get()))
                found.push_back(typed);
        if (found.empty())
            Engine::Log::Error("[RecordService] No Records of type {} were found",
                               Engine::UnqualifiedTypeName(typeid(T)));
        return found;
    }

    // The combo multiplier record set in scene data; null when none is set or it failed to load.
    template <typename T = ::MultiplierRecord> T* MultiplierRecord()
    {
        Records();
        return dynamic_cast<T*>(_multiplier.get());
    }

private:
    const std::vector<std::unique_ptr<Record>>& Records();

    Engine::AssetPath masterRecord{"records/MasterRecord"};
    Engine::AssetPath multiplierRecord;
    std::optional<::MasterRecord> _master;
    std::unique_ptr<Record> _multiplier;
};
