#pragma once
// Which snapshot record to read: an id that is not blank. Immutable value.

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Requests
{

class DownloadSnapshotRequest
{
public:
    // Throws Engine::ArgumentException for a blank id.
    explicit DownloadSnapshotRequest(std::optional<std::string> snapshotId);

    static void Validate(const std::optional<std::string>& snapshotId);
    const std::string& SnapshotId() const { return _snapshotId; }

private:
    std::string _snapshotId;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Requests
