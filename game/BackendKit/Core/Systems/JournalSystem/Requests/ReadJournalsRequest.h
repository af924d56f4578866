#pragma once
// The journals to read, by id: at least one, none absent or empty (blank and repeated ids
// pass). Sent as {"Ids":[...]}. Immutable value.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
{

class ReadJournalsRequest
{
public:
    using Ids = std::vector<std::optional<std::string>>;

    // Throw Engine::ArgumentException (no parameter name) for an empty list or an empty id.
    explicit ReadJournalsRequest(std::optional<Ids> ids);
    explicit ReadJournalsRequest(std::optional<std::string> id);

    static void Validate(const std::optional<Ids>& ids);

    const std::vector<std::string>& IdList() const { return _ids; }

private:
    std::vector<std::string> _ids;
};

nlohmann::ordered_json ToJson(const ReadJournalsRequest& request);

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
