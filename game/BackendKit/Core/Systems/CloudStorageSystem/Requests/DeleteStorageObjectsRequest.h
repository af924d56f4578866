#pragma once
// Objects to delete, checked when built: the list must be given, hold no default element and no two equal
// ones. An empty list is valid. Value type.

#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/StorageObjectInfo.h"

#include <optional>
#include <vector>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

class DeleteStorageObjectsRequest
{
public:
    // Throws Engine::ArgumentNullException when the list is absent, Engine::ArgumentException
    // for a default or a duplicate element.
    explicit DeleteStorageObjectsRequest(std::optional<std::vector<StorageObjectInfo>> objectInfos);

    const std::vector<StorageObjectInfo>& ObjectInfos() const { return _items; }

private:
    std::vector<StorageObjectInfo> _items;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
