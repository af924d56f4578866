#pragma once
// The author member of a snapshot record as the web API sends it. Value type.

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
{

struct AuthorPayload
{
    std::optional<std::string> Name;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
