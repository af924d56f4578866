#pragma once
// The server's acknowledgement of one written object, checked when built: collection, key, owner
// and version present, version up to 32 UTF-16 code units, updated no earlier than created. The
// create time is not compared with the device's clock: the server stored the object, and a
// server clock ahead of the device's must not turn that into a failure. Immutable.

#include "engine/core/time/DateTime.h"

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Models
{

class StorageObjectAckEntity final
{
public:
    // Throws Engine::ArgumentException naming the first field that breaks a rule.
    StorageObjectAckEntity(std::optional<std::string> collection, Engine::DateTime createTime,
                           std::optional<std::string> key, Engine::DateTime updateTime,
                           std::optional<std::string> userId, std::optional<std::string> version);

    const std::string& Collection() const { return _collection; }
    Engine::DateTime CreateTime() const { return _createTime; }
    const std::string& Key() const { return _key; }
    Engine::DateTime UpdateTime() const { return _updateTime; }
    const std::string& UserId() const { return _userId; }
    const std::string& Version() const { return _version; }

private:
    std::string _collection;
    Engine::DateTime _createTime;
    std::string _key;
    Engine::DateTime _updateTime;
    std::string _userId;
    std::string _version;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Models
