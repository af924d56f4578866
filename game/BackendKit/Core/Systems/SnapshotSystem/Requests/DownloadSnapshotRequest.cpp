#include "BackendKit/Core/Systems/SnapshotSystem/Requests/DownloadSnapshotRequest.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Requests
{

DownloadSnapshotRequest::DownloadSnapshotRequest(std::optional<std::string> snapshotId)
{
    Validate(snapshotId);
    _snapshotId = std::move(*snapshotId);
}

void DownloadSnapshotRequest::Validate(const std::optional<std::string>& snapshotId)
{
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(snapshotId))
        throw Engine::ArgumentException("SnapshotId cannot be null or empty", "snapshotId");
}

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Requests
