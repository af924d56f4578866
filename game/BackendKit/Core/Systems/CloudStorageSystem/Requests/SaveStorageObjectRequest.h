#pragma once
// Objects to write, checked when built: the list must be given, hold no default element and no two equal
// ones. An empty list is valid. Value type.

#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/StorageEntry.h"

#include <optional>
#include <vector>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

class SaveStorageObjectRequest
{
public:
    // Throws Engine::ArgumentNullException when the list is absent, Engine::ArgumentException
    // for a default or a duplicate element.
    explicit SaveStorageObjectRequest(std::optional<std::vector<StorageEntry>> entries);

    const std::vector<StorageEntry>& Objects() const { return _items; }

private:
    std::vector<StorageEntry> _items;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
