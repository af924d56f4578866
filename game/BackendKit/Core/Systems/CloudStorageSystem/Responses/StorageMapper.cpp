/*
 * Converts between platform records and the kit's types. Incoming records have their time texts
 * parsed first and are then handed to an entity constructor, which enforces the field rules;
 * either step can throw. Outgoing items are copied field by field with absent texts made empty,
 * and nothing is validated because the requests did that. The list forms call the single forms
 * item by item and keep the order.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/StorageMapper.h"

#include "engine/core/error/ArgumentException.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
{

namespace
{
// The field name goes into both the message and the parameter name. A createTime of 'abc' gives
// "createTime is not a valid date-time: 'abc'."
Engine::DateTime ParseTime(const std::string& text, const char* name)
{
    std::optional<Engine::DateTime> time = Engine::DateTime::ParseIso(text);
    if (!time)
        throw Engine::ArgumentException(std::string(name) + " is not a valid date-time: '" + text + "'.", name);
    return *time;
}
} // namespace

std::pair<Engine::DateTime, Engine::DateTime> StorageMapper::ParseDateTimes(const std::string& createTime,
                                                                            const std::string& updateTime)
{
    // Braced initialisation evaluates left to right, so when both texts are bad the create time is
    // the one reported.
    return {ParseTime(createTime, "createTime"), ParseTime(updateTime, "updateTime")};
}

Models::StorageObjectEntity StorageMapper::Map(const Platform::StorageObject* storageObject) const
{
    if (storageObject == nullptr)
        throw Engine::ArgumentNullException("storageObject");
    // Times are parsed before the entity exists, so an unreadable time is reported ahead of a
    // missing collection or key.
    auto [created, updated] = ParseDateTimes(storageObject->CreateTime, storageObject->UpdateTime);
    return Models::StorageObjectEntity(storageObject->Collection, storageObject->Key, storageObject->Value,
                                       storageObject->Version, storageObject->UserId, created, updated,
                                       storageObject->PermissionRead, storageObject->PermissionWrite);
}

std::vector<Models::StorageObjectEntity> StorageMapper::Map(const std::vector<Platform::StorageObject>* objects) const
{
    std::vector<Models::StorageObjectEntity> entities;
    // No list is treated as nothing found, not as an error.
    if (objects == nullptr)
        return entities;
    entities.reserve(objects->size());
    // One bad record throws out of the loop and the entities built so far are dropped: with three
    // records and a bad second one, the caller gets no entities at all.
    for (const Platform::StorageObject& object : *objects)
        entities.push_back(Map(&object));
    return entities;
}

// The record's text fields are not optional here, so an absent version is sent as an empty string,
// the same as an empty one.
Platform::WriteStorageObject StorageMapper::Map(const Requests::StorageEntry& entry) const
{
    // The values are positional, so their order must match the record's fields. The last two are
    // the same for every entry, as an entry has no field to set them.
    return Platform::WriteStorageObject{entry.Collection.value_or(""),
                                        entry.Key.value_or(""),
                                        entry.Value.value_or(""),
                                        entry.Version.value_or(""),
                                        1,
                                        1};
}

std::vector<Platform::WriteStorageObject> StorageMapper::Map(const std::vector<Requests::StorageEntry>* entries) const
{
    std::vector<Platform::WriteStorageObject> records;
    if (entries == nullptr)
        return records;
    for (const Requests::StorageEntry& entry : *entries)
        records.push_back(Map(entry));
    return records;
}

// An absent user id becomes empty text. The fourth value is fixed, since an info carries only
// three fields.
Platform::StorageObjectId StorageMapper::Map(const Requests::StorageObjectInfo& info) const
{
    return Platform::StorageObjectId{info.Collection.value_or(""), info.Key.value_or(""), info.UserId.value_or(""), ""};
}

std::vector<Platform::StorageObjectId> StorageMapper::Map(const std::vector<Requests::StorageObjectInfo>* infos) const
{
    std::vector<Platform::StorageObjectId> ids;
    // Null and empty lists both give an empty result.
    if (infos == nullptr)
        return ids;
    for (const Requests::StorageObjectInfo& info : *infos)
        ids.push_back(Map(info));
    return ids;
}

Models::StorageObjectAckEntity StorageMapper::Map(const Platform::StorageObjectAck* storageObjectAck) const
{
    if (storageObjectAck == nullptr)
        throw Engine::ArgumentNullException("storageObjectAck");
    // Both times have the same type, so swapping them would still compile and then fail the
    // entity's order check whenever they differ.
    auto [created, updated] = ParseDateTimes(storageObjectAck->CreateTime, storageObjectAck->UpdateTime);
    // The argument order is not that of StorageObjectEntity: here each time sits between the
    // texts.
    return Models::StorageObjectAckEntity(storageObjectAck->Collection, created, storageObjectAck->Key, updated,
                                          storageObjectAck->UserId, storageObjectAck->Version);
}

std::vector<Models::StorageObjectAckEntity>
StorageMapper::Map(const std::vector<Platform::StorageObjectAck>* acks) const
{
    std::vector<Models::StorageObjectAckEntity> entities;
    if (acks == nullptr)
        return entities;
    // The address of an element is never null, so the null check in the single form matters only
    // to direct callers. A bad acknowledgement fails the whole list, even though the server has
    // already answered the save.
    for (const Platform::StorageObjectAck& ack : *acks)
        entities.push_back(Map(&ack));
    return entities;
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
