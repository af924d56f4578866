#pragma once
// The snapshot records of a list call, in reply order (possibly none). Failed() is true exactly when Exception() is
// set; the snapshot system reports failures in the outer result and never sets this one. Value type.

#include "BackendKit/Core/Systems/SnapshotSystem/Models/SnapshotEntity.h"

#include <exception>
#include <optional>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Responses
{

class GetSnapshotsResponse
{
public:
    GetSnapshotsResponse() = default;
    explicit GetSnapshotsResponse(std::vector<Models::SnapshotEntity> snapshots) : _snapshots(std::move(snapshots)) {}
    explicit GetSnapshotsResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::vector<Models::SnapshotEntity>& Snapshots() const { return _snapshots; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::vector<Models::SnapshotEntity> _snapshots;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Responses
