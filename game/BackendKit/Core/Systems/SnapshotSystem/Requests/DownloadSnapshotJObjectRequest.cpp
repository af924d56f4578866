#include "BackendKit/Core/Systems/SnapshotSystem/Requests/DownloadSnapshotJObjectRequest.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Requests
{

DownloadSnapshotJObjectRequest::DownloadSnapshotJObjectRequest(const Models::SnapshotEntity& snapshotEntity)
{
    Validate(snapshotEntity.Location());
    _location = *snapshotEntity.Location();
}

void DownloadSnapshotJObjectRequest::Validate(const std::optional<std::string>& location)
{
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(location))
        throw Engine::ArgumentException("Snapshot Location cannot be null or empty", "location");
}

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Requests
