#pragma once
// Storage records as the game server speaks them: what is written, how an object is named, the
// acknowledgement of a write, and a stored object with its listing page. Times are ISO 8601
// texts as the server sends them. Plain records, grouped here because they are only ever
// used together by the storage calls.

#include <string>
#include <vector>

namespace Platform
{

struct WriteStorageObject
{
    std::string Collection;
    std::string Key;
    std::string Value;
    std::string Version;
    int PermissionRead = 1;
    int PermissionWrite = 1;
};

struct StorageObjectId
{
    std::string Collection;
    std::string Key;
    std::string UserId;
    std::string Version;
};

struct StorageObjectAck
{
    std::string Collection;
    std::string Key;
    std::string Version;
    std::string UserId;
    std::string CreateTime;
    std::string UpdateTime;
};

struct StorageObjectAcks
{
    std::vector<StorageObjectAck> Acks;
};

struct StorageObject
{
    std::string Collection;
    std::string Key;
    std::string Value;
    std::string Version;
    std::string UserId;
    int PermissionRead = 0;
    int PermissionWrite = 0;
    std::string CreateTime;
    std::string UpdateTime;
};

struct StorageObjects
{
    std::vector<StorageObject> Objects;
};

struct StorageObjectList
{
    std::vector<StorageObject> Objects;
    // Empty on the last page.
    std::string Cursor;
};

} // namespace Platform
