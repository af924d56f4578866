#pragma once
// Turns snapshot records into validated entities; a record that breaks a rule throws the
// entity's Engine::ArgumentException. Stateless; any thread.

#include "BackendKit/Core/Systems/SnapshotSystem/Models/SnapshotEntity.h"
#include "BackendKit/Core/Systems/SnapshotSystem/Models/SnapshotPayload.h"

#include <optional>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem
{

class ISnapshotEntityMapper
{
public:
    virtual ~ISnapshotEntityMapper() = default;
    virtual Models::SnapshotEntity ToSnapshotEntity(const Models::SnapshotPayload& payload) const = 0;
    // An absent list maps to an empty one; the first bad record throws and the list is lost.
    virtual std::vector<Models::SnapshotEntity>
    ToSnapshotEntityList(const std::optional<std::vector<Models::SnapshotPayload>>& payloads) const = 0;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
