#pragma once
// The letters to claim, by id: at least one, none absent or empty. Sent as {"Ids":[...]}. Immutable
// value.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
{

class ClaimLettersRequest
{
public:
    using Ids = std::vector<std::optional<std::string>>;

    // Throw Engine::ArgumentException ("ids") for an empty list or an empty id.
    explicit ClaimLettersRequest(std::optional<Ids> ids);
    explicit ClaimLettersRequest(std::optional<std::string> id);

    static void Validate(const std::optional<Ids>& ids);

    const std::vector<std::string>& IdList() const { return _ids; }

private:
    std::vector<std::string> _ids;
};

nlohmann::ordered_json ToJson(const ClaimLettersRequest& request);

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
