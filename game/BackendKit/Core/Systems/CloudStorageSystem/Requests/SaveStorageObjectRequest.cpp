/*
 * Validates the list of entries to write, then takes ownership of it.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/SaveStorageObjectRequest.h"

#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/RequestListCheck.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

SaveStorageObjectRequest::SaveStorageObjectRequest(std::optional<std::vector<StorageEntry>> entries)
{
    if (!entries)
        throw Engine::ArgumentNullException("entries", "Storage entries collection cannot be null.");
    // Equality covers all four fields, so two entries for the same key with different values both
    // pass.
    CheckRequestList(*entries, "entries", "Storage entries");
    _items = std::move(*entries);
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
