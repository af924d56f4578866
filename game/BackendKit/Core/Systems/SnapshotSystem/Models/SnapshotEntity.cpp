#include "BackendKit/Core/Systems/SnapshotSystem/Models/SnapshotEntity.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
{

SnapshotEntity::SnapshotEntity(Text id, Models::Author author, Text name, Text version, Text location, Text description,
                               Text createdAt, Text updatedAt)
{
    Validate(id, name);
    _id = std::move(*id);
    _author = std::move(author);
    _name = std::move(*name);
    _version = std::move(version);
    _location = std::move(location);
    _description = std::move(description);
    _createdAt = std::move(createdAt);
    _updatedAt = std::move(updatedAt);
}

void SnapshotEntity::Validate(const Text& id, const Text& name)
{
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(id))
        throw Engine::ArgumentException("Id cannot be null or empty", "id");
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(name))
        throw Engine::ArgumentException("Name cannot be null or empty", "name");
}

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
