#pragma once
// One page of the journal list: its journals in the server's order (none when missing or
// null) and the next page's cursor. Value type; any thread.

#include "BackendKit/Core/Systems/JournalSystem/Models/JournalPayload.h"

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
{

struct JournalsPayload
{
    std::optional<std::vector<JournalPayload>> Journals;
    std::optional<std::string> NextCursor;

    static JournalsPayload FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
