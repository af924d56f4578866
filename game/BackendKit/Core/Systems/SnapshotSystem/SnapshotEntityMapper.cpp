#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotEntityMapper.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::SnapshotSystem
{

Models::SnapshotEntity SnapshotEntityMapper::ToSnapshotEntity(const Models::SnapshotPayload& payload) const
{
    if (!payload.Id && !payload.Author.Name && !payload.Name && !payload.Version && !payload.Location &&
        !payload.Description && !payload.CreatedAt && !payload.UpdatedAt)
        throw Engine::ArgumentException("Snapshot payload is default/empty.", "payload");
    auto filled = [](const std::optional<std::string>& text) { return text && !text->empty(); };
    std::string authorName = filled(payload.Author.Name) ? *payload.Author.Name : "Unknown Author";
    std::string version = filled(payload.Version) ? *payload.Version : "No version provided";
    Models::Author author(std::move(authorName));
    return Models::SnapshotEntity(payload.Id, std::move(author), payload.Name, std::move(version), payload.Location,
                                  payload.Description, payload.CreatedAt, payload.UpdatedAt);
}

std::vector<Models::SnapshotEntity>
SnapshotEntityMapper::ToSnapshotEntityList(const std::optional<std::vector<Models::SnapshotPayload>>& payloads) const
{
    std::vector<Models::SnapshotEntity> entities;
    if (!payloads)
        return entities;
    for (const Models::SnapshotPayload& payload : *payloads)
        entities.push_back(ToSnapshotEntity(payload));
    return entities;
}

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
