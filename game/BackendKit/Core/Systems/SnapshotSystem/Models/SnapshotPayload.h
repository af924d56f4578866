#pragma once
// One snapshot record as the web API sends it, and the readers of the list and single replies.
// Missing members stay absent; a JSON null where a record or its author stands, or a member of
// the wrong JSON type, is an Engine::FormatException. Value type; any thread.

#include "BackendKit/Core/Systems/SnapshotSystem/Models/AuthorPayload.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
{

struct SnapshotPayload
{
    std::optional<std::string> Id;
    AuthorPayload Author;
    std::optional<std::string> Name;
    std::optional<std::string> Version;
    std::optional<std::string> Location;
    std::optional<std::string> Description;
    std::optional<std::string> CreatedAt;
    std::optional<std::string> UpdatedAt;

    static SnapshotPayload FromJson(const nlohmann::json& json);
    // A JSON array of records; the literal null or no value at all reads as an absent list.
    static std::optional<std::vector<SnapshotPayload>> ListFromText(const std::string& text);
    // One record; anything but a JSON object fails.
    static SnapshotPayload FromText(const std::string& text);
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
