#pragma once
// The cloud storage conversions. Times from the server are ISO 8601 texts turned into UTC; a
// time that is missing or cannot be read is rejected with an argument error naming it, never
// taken as 0001-01-01. A list conversion stops at its first bad element. Stateless; any thread.

#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/IStorageMapper.h"

#include <string>
#include <utility>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
{

class StorageMapper final : public IStorageMapper
{
public:
    Models::StorageObjectEntity Map(const Platform::StorageObject* storageObject) const override;
    std::vector<Models::StorageObjectEntity> Map(const std::vector<Platform::StorageObject>* objects) const override;
    Platform::WriteStorageObject Map(const Requests::StorageEntry& entry) const override;
    std::vector<Platform::WriteStorageObject> Map(const std::vector<Requests::StorageEntry>* entries) const override;
    Platform::StorageObjectId Map(const Requests::StorageObjectInfo& info) const override;
    std::vector<Platform::StorageObjectId> Map(const std::vector<Requests::StorageObjectInfo>* infos) const override;
    Models::StorageObjectAckEntity Map(const Platform::StorageObjectAck* storageObjectAck) const override;
    std::vector<Models::StorageObjectAckEntity> Map(const std::vector<Platform::StorageObjectAck>* acks) const override;

private:
    static std::pair<Engine::DateTime, Engine::DateTime> ParseDateTimes(const std::string& createTime,
                                                                        const std::string& updateTime);
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
