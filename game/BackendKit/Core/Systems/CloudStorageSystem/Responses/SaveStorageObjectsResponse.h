#pragma once
// The entities of a save: one acknowledgement per written object (the member keeps its old spelling).
// Failed() is true exactly when Exception() holds a failure; the cloud storage system reports
// failures in the outer result and never sets this one. Value type.

#include "BackendKit/Core/Systems/CloudStorageSystem/Models/StorageObjectAckEntity.h"

#include <exception>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
{

class SaveStorageObjectsResponse
{
public:
    SaveStorageObjectsResponse() = default;
    explicit SaveStorageObjectsResponse(std::vector<Models::StorageObjectAckEntity> objects)
        : _objects(std::move(objects))
    {
    }
    explicit SaveStorageObjectsResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::vector<Models::StorageObjectAckEntity>& StorageObjetcs() const { return _objects; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::vector<Models::StorageObjectAckEntity> _objects;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
