/*
 * Builds a stored object from server fields by running presence checks first, then length limits,
 * then the order of the times. The first broken rule decides the exception, so the order of the
 * checks is visible to whoever reads the error.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/Models/StorageObjectEntity.h"

#include "engine/core/error/ArgumentException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/string/Utf16.h"

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Models
{

namespace
{
// Absent and empty count as the same thing. The order matters: the optional is dereferenced only
// when it holds a string.
bool IsMissing(const std::optional<std::string>& text)
{
    return !text || text->empty();
}
} // namespace

// The version is moved into its member before the body runs, so the body must read _version and
// not the parameter. The two permission numbers are stored as given, without a range check.
StorageObjectEntity::StorageObjectEntity(std::optional<std::string> collection, std::optional<std::string> key,
                                         std::optional<std::string> value, std::optional<std::string> version,
                                         std::optional<std::string> userId, Engine::DateTime createTime,
                                         Engine::DateTime updateTime, int permissionRead, int permissionWrite)
    : _version(std::move(version)), _createTime(createTime), _updateTime(updateTime), _permissionRead(permissionRead),
      _permissionWrite(permissionWrite)
{
    using Engine::ArgumentException;
    using Engine::Utf16;
    if (IsMissing(collection))
        throw ArgumentException("Collection cannot be null or empty.", "collection");
    if (IsMissing(key))
        throw ArgumentException("Key cannot be null or empty.", "key");
    // This exception type takes the parameter name first and the message second, the reverse of
    // ArgumentException.
    if (IsMissing(value))
        throw Engine::ArgumentNullException("value", "Value cannot be null or empty.");
    if (IsMissing(userId))
        throw ArgumentException("UserId cannot be null or empty.", "userId");
    // The version is the one optional text here: absent or empty passes, and only a present one is
    // measured.
    if (_version && Utf16::Length(*_version) > 32)
        throw ArgumentException("Version string too long.", "version");
    // The limits are inclusive: a collection of 128 units passes, 129 throws. The presence checks
    // above make these dereferences valid.
    if (Utf16::Length(*collection) > 128)
        throw ArgumentException("Collection name too long.", "collection");
    if (Utf16::Length(*key) > 128)
        throw ArgumentException("Key too long.", "key");
    if (Utf16::Length(*userId) > 64)
        throw ArgumentException("UserId too long.", "userId");
    if (updateTime < createTime)
        throw ArgumentException("UpdateTime cannot be before CreateTime.", "updateTime");
    _collection = std::move(*collection);
    _key = std::move(*key);
    _value = std::move(*value);
    _userId = std::move(*userId);
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Models
