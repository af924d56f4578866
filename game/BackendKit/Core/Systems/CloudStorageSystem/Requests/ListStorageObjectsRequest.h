#pragma once
// One page of the session user's objects in a collection: the collection is required, the limit
// above zero, the cursor absent for the first page. Value type.

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

class ListStorageObjectsRequest
{
public:
    // Throws Engine::ArgumentNullException for a missing collection and
    // Engine::ArgumentOutOfRangeException for a limit of 0 or less.
    ListStorageObjectsRequest(std::optional<std::string> collection, int limit, std::optional<std::string> cursor);

    const std::string& Collection() const { return _collection; }
    int Limit() const { return _limit; }
    const std::optional<std::string>& Cursor() const { return _cursor; }

private:
    std::string _collection;
    int _limit;
    std::optional<std::string> _cursor;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
