/*
 * Checks the fields of a write acknowledgement and takes them over only once all of them pass.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/Models/StorageObjectAckEntity.h"

#include "engine/core/error/ArgumentException.h"
#include "engine/core/string/Utf16.h"

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Models
{

// The times are copied first, but a throw from the body means no object exists, so a half-checked
// acknowledgement is never visible.
StorageObjectAckEntity::StorageObjectAckEntity(std::optional<std::string> collection, Engine::DateTime createTime,
                                               std::optional<std::string> key, Engine::DateTime updateTime,
                                               std::optional<std::string> userId, std::optional<std::string> version)
    : _createTime(createTime), _updateTime(updateTime)
{
    using Engine::ArgumentException;
    if (!collection || collection->empty())
        throw ArgumentException("Collection cannot be null or empty.", "collection");
    if (!key || key->empty())
        throw ArgumentException("Key value cannot be null or empty.", "key");
    // Equal times pass, as for an object that has not been updated since its creation.
    if (updateTime < createTime)
        throw ArgumentException("UpdateTime cannot be before CreateTime.", "updateTime");
    if (!userId || userId->empty())
        throw ArgumentException("UserId cannot be null or empty.", "userId");
    if (!version || version->empty())
        throw ArgumentException("Version cannot be null or empty.", "version");
    // Must follow the presence check, since it dereferences the version. The length is in UTF-16
    // code units, not bytes: 32 passes, 33 throws.
    if (Engine::Utf16::Length(*version) > 32)
        throw ArgumentException("Version string too long.", "version");
    // Moving comes last because the checks above read the parameters.
    _collection = std::move(*collection);
    _key = std::move(*key);
    _userId = std::move(*userId);
    _version = std::move(*version);
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Models
