#pragma once
// The letters to delete, by id: at least one, none absent or empty. Immutable value.

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
{

class DeleteLettersRequest
{
public:
    using Ids = std::vector<std::optional<std::string>>;

    // Throw Engine::ArgumentException ("ids") for an empty list or an empty id.
    explicit DeleteLettersRequest(std::optional<Ids> ids);
    explicit DeleteLettersRequest(std::optional<std::string> id);

    static void Validate(const std::optional<Ids>& ids);

    const std::vector<std::string>& IdList() const { return _ids; }

private:
    std::vector<std::string> _ids;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
