/*
 * Builds an entry to write, refusing it unless collection, key and value all hold text.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/StorageEntry.h"

#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

namespace
{
bool Missing(const std::optional<std::string>& text)
{
    return !text || text->empty();
}
} // namespace

// An entry built here can never equal a default one, because its collection is set. That is what
// lets the list check treat a default entry as missing.
StorageEntry::StorageEntry(std::optional<std::string> collection, std::optional<std::string> key,
                           std::optional<std::string> value, std::optional<std::string> version)
{
    if (Missing(collection))
        throw Engine::ArgumentNullException("collection");
    if (Missing(key))
        throw Engine::ArgumentNullException("key");
    if (Missing(value))
        throw Engine::ArgumentNullException("value");
    Collection = std::move(collection);
    Key = std::move(key);
    Value = std::move(value);
    // Not checked: absent and empty are kept apart and compare as different.
    Version = std::move(version);
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
