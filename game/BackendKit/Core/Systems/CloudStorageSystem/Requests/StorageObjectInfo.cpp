/*
 * Builds the name of a stored object from a required collection and key and an optional owner.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/StorageObjectInfo.h"

#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

StorageObjectInfo::StorageObjectInfo(std::optional<std::string> collection, std::optional<std::string> key,
                                     std::optional<std::string> userId)
{
    // With both missing, the collection is the one reported. Passing this check also keeps the
    // info distinct from a default one.
    if (!collection || collection->empty())
        throw Engine::ArgumentNullException("collection");
    if (!key || key->empty())
        throw Engine::ArgumentNullException("key");
    Collection = std::move(collection);
    Key = std::move(key);
    // Taken as given, so an absent owner stays absent until the mapper turns it into text.
    UserId = std::move(userId);
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
