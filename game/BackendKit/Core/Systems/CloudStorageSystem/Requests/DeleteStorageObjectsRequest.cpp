/*
 * Validates the list of objects to delete, then takes ownership of it.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/DeleteStorageObjectsRequest.h"

#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/RequestListCheck.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

DeleteStorageObjectsRequest::DeleteStorageObjectsRequest(std::optional<std::vector<StorageObjectInfo>> objectInfos)
{
    // Absent is an error but an empty list goes on, so the two must not be merged into one test.
    if (!objectInfos)
        throw Engine::ArgumentNullException("objectInfos", "Storage object infos collection cannot be null.");
    // Infos with the same collection and key but different user ids are not duplicates.
    CheckRequestList(*objectInfos, "objectInfos", "Storage object infos");
    _items = std::move(*objectInfos);
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
