#pragma once
// The one snapshot record of a single read. Failed() is true exactly when Exception() is set;
// the snapshot system reports failures in the outer result and never sets this one. Value type.

#include "BackendKit/Core/Systems/SnapshotSystem/Models/SnapshotEntity.h"

#include <exception>
#include <optional>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Responses
{

class DownloadSnapshotResponse
{
public:
    DownloadSnapshotResponse() = default;
    explicit DownloadSnapshotResponse(std::optional<Models::SnapshotEntity> snapshot) : _snapshot(std::move(snapshot))
    {
    }
    explicit DownloadSnapshotResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::optional<Models::SnapshotEntity>& Snapshot() const { return _snapshot; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::optional<Models::SnapshotEntity> _snapshot;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Responses
