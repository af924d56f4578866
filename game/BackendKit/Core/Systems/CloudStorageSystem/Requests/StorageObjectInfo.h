#pragma once
// Names one stored object: collection and key are required, the owner's user id may be absent.
// A default info has every field absent. Value type.

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

struct StorageObjectInfo
{
    StorageObjectInfo() = default;
    // Throws Engine::ArgumentNullException naming the first missing field.
    StorageObjectInfo(std::optional<std::string> collection, std::optional<std::string> key,
                      std::optional<std::string> userId);

    std::optional<std::string> Collection;
    std::optional<std::string> Key;
    std::optional<std::string> UserId;

    bool operator==(const StorageObjectInfo&) const = default;
    auto operator<=>(const StorageObjectInfo&) const = default;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
