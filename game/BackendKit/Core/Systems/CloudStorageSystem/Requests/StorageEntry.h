#pragma once
// One object to write: collection, key and value are required (present and non-empty), the
// version goes to the server as it is and may be absent or empty. A default entry has every
// field absent and stands for "no entry" in a request's list. Value type.

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
{

struct StorageEntry
{
    StorageEntry() = default;
    // Throws Engine::ArgumentNullException naming the first missing field.
    StorageEntry(std::optional<std::string> collection, std::optional<std::string> key,
                 std::optional<std::string> value, std::optional<std::string> version);

    std::optional<std::string> Collection;
    std::optional<std::string> Key;
    std::optional<std::string> Value;
    std::optional<std::string> Version;

    bool operator==(const StorageEntry&) const = default;
    auto operator<=>(const StorageEntry&) const = default;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Requests
