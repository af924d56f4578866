#pragma once
// The id-list rules that the read and claim requests share: at least one id, none absent or
// empty. Stateless; any thread.

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
{

class JournalIds
{
public:
    using Ids = std::vector<std::optional<std::string>>;

    // Throws Engine::ArgumentException (no parameter name) for the first broken rule.
    static void Validate(const std::optional<Ids>& ids);
    // The checked ids as plain texts.
    static std::vector<std::string> Texts(const Ids& ids);
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
