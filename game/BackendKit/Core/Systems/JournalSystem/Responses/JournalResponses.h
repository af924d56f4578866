#pragma once
// The payload records of the journal read and claim: the journals by id, as the server
// returned them. Immutable values; any thread.

#include "BackendKit/Core/Systems/JournalSystem/Models/JournalEntity.h"
#include "BackendKit/Utility/Responses/EntityResponse.h"

#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
{

using JournalMap = std::map<std::string, Models::JournalEntity>;
using ReadJournalsResponse = Utility::Responses::EntityResponse<JournalMap>;
using ClaimJournalsResponse = Utility::Responses::EntityResponse<JournalMap>;

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
