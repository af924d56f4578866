#pragma once
// One stored object as read from the server, checked when built: collection, key, value and
// owner present; version up to 32, collection and key up to 128, user id up to 64 UTF-16 code
// units; updated no earlier than created. The create time is not compared with the device's
// clock: the server stored the object, and a server clock ahead of the device's must not make
// a read just after a write fail. Immutable.

#include "engine/core/time/DateTime.h"

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Models
{

class StorageObjectEntity final
{
public:
    // Throws Engine::ArgumentException (Engine::ArgumentNullException for the value) naming the
    // first field that breaks a rule.
    StorageObjectEntity(std::optional<std::string> collection, std::optional<std::string> key,
                        std::optional<std::string> value, std::optional<std::string> version,
                        std::optional<std::string> userId, Engine::DateTime createTime, Engine::DateTime updateTime,
                        int permissionRead, int permissionWrite);

    const std::string& Collection() const { return _collection; }
    const std::string& Key() const { return _key; }
    const std::string& Value() const { return _value; }
    const std::optional<std::string>& Version() const { return _version; }
    const std::string& UserId() const { return _userId; }
    Engine::DateTime CreateTime() const { return _createTime; }
    Engine::DateTime UpdateTime() const { return _updateTime; }
    int PermissionRead() const { return _permissionRead; }
    int PermissionWrite() const { return _permissionWrite; }

private:
    std::string _collection;
    std::string _key;
    std::string _value;
    std::optional<std::string> _version;
    std::string _userId;
    Engine::DateTime _createTime;
    Engine::DateTime _updateTime;
    int _permissionRead;
    int _permissionWrite;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Models
