/*
 * Validates the arguments of one listing page and keeps them for the API client.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/ListStorageObjectsRequest.h"

#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

// The cursor is stored unchecked; an empty one stays empty and is not turned into an absent one.
ListStorageObjectsRequest::ListStorageObjectsRequest(std::optional<std::string> collection, int limit,
                                                     std::optional<std::string> cursor)
    : _limit(limit), _cursor(std::move(cursor))
{
    if (!collection || collection->empty())
        throw Engine::ArgumentNullException("collection", "Collection cannot be null or empty.");
    // The smallest accepted limit is 1, and no upper bound is applied here.
    if (limit <= 0)
        throw Engine::ArgumentOutOfRangeException("limit", "Limit must be greater than zero.");
    _collection = std::move(*collection);
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
