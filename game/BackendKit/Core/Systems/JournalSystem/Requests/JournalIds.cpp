/*
 * Checks an optional list of optional ids, then unwraps it; Validate has to run before Texts.
 */
#include "BackendKit/Core/Systems/JournalSystem/Requests/JournalIds.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
{

void JournalIds::Validate(const std::optional<Ids>& ids)
{
    if (!ids || ids->empty())
        throw Engine::ArgumentException("IDs list cannot be null or empty.");
    for (const std::optional<std::string>& id : *ids)
        if (!id || id->empty())
            throw Engine::ArgumentException("IDs list contains null or empty ID strings.");
}

// Dereferences each id without a test, so an absent one would be undefined behaviour. Order and
// repeats are kept: {a, a} gives two texts.
std::vector<std::string> JournalIds::Texts(const Ids& ids)
{
    std::vector<std::string> texts;
    for (const std::optional<std::string>& id : ids)
        texts.push_back(*id);
    return texts;
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
