/*
 * Declares the conversions in both directions: server records become validated entities, and
 * request items become records to send. The overloads share one name and are chosen by argument
 * type, each with a single-item form and a list form. Server data arrives by pointer, so an
 * implementation has to decide what null means.
 */
#pragma once
// Conversions between the cloud storage types and the game-server client's storage records.

#include "BackendKit/Core/Systems/CloudStorageSystem/Models/StorageObjectAckEntity.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Models/StorageObjectEntity.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/StorageEntry.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/StorageObjectInfo.h"
#include "platform/gameserver/StorageRecords.h"

#include <vector>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
{

class IStorageMapper
{
public:
    virtual ~IStorageMapper() = default;
    // StorageMapper throws on a null record, since there is no entity to stand for it.
    virtual Models::StorageObjectEntity Map(const Platform::StorageObject* storageObject) const = 0;
    // StorageMapper gives an empty vector for a null list, unlike for a null single record.
    virtual std::vector<Models::StorageObjectEntity> Map(const std::vector<Platform::StorageObject>* objects) const = 0;
    // Taken by reference, so there is no null case; absent fields are the implementation's
    // concern.
    virtual Platform::WriteStorageObject Map(const Requests::StorageEntry& entry) const = 0;
    virtual std::vector<Platform::WriteStorageObject> Map(const std::vector<Requests::StorageEntry>* entries) const = 0;
    virtual Platform::StorageObjectId Map(const Requests::StorageObjectInfo& info) const = 0;
    virtual std::vector<Platform::StorageObjectId> Map(const std::vector<Requests::StorageObjectInfo>* infos) const = 0;
    virtual Models::StorageObjectAckEntity Map(const Platform::StorageObjectAck* storageObjectAck) const = 0;
    virtual std::vector<Models::StorageObjectAckEntity>
    Map(const std::vector<Platform::StorageObjectAck>* acks) const = 0;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
