#pragma once
// The letters a mailbox operation answers with, by id. Immutable value; any thread.

#include "BackendKit/Core/Systems/MailboxSystem/Models/Letter.h"

#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
{

class LetterEntity
{
public:
    using Map = std::map<std::string, Letter>;

    // Throws Engine::ArgumentNullException ("letters") for an absent map.
    explicit LetterEntity(std::optional<Map> letters);

    static void Validate(const std::optional<Map>& letters);

    const Map& Letters() const { return _letters; }

private:
    Map _letters;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
