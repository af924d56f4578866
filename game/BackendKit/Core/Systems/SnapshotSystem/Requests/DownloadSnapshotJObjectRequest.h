#pragma once
// Where to fetch a snapshot's content: the location of a record the list or the single read
// delivered, not blank. Taking the entity, not a text, keeps downloads to locations the web API
// handed out. Immutable value.

#include "BackendKit/Core/Systems/SnapshotSystem/Models/SnapshotEntity.h"

#include <string>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Requests
{

class DownloadSnapshotJObjectRequest
{
public:
    // Throws Engine::ArgumentException when the entity's location is blank.
    explicit DownloadSnapshotJObjectRequest(const Models::SnapshotEntity& snapshotEntity);

    static void Validate(const std::optional<std::string>& location);
    const std::string& Location() const { return _location; }

private:
    std::string _location;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Requests
