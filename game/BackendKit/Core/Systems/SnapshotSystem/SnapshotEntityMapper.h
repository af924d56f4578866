#pragma once
// The snapshot system's mapper: an empty author name becomes "Unknown Author", an empty version
// "No version provided", and a record with nothing in it is refused. Holds and logs nothing;
// made once by the snapshot system; any thread.

#include "BackendKit/Core/Systems/SnapshotSystem/ISnapshotEntityMapper.h"

namespace Zandori::Omnira::Core::Systems::SnapshotSystem
{

class SnapshotEntityMapper final : public ISnapshotEntityMapper
{
public:
    Models::SnapshotEntity ToSnapshotEntity(const Models::SnapshotPayload& payload) const override;
    std::vector<Models::SnapshotEntity>
    ToSnapshotEntityList(const std::optional<std::vector<Models::SnapshotPayload>>& payloads) const override;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
