#pragma once
// The objects a read found; empty when there were none.
// Failed() is true exactly when Exception() holds a failure; the cloud storage system reports
// failures in the outer result and never sets this one. Value type.

#include "BackendKit/Core/Systems/CloudStorageSystem/Models/StorageObjectEntity.h"

#include <exception>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
{

class ReadStorageObjectsResponse
{
public:
    ReadStorageObjectsResponse() = default;
    explicit ReadStorageObjectsResponse(std::vector<Models::StorageObjectEntity> objects) : _objects(std::move(objects))
    {
    }
    explicit ReadStorageObjectsResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::vector<Models::StorageObjectEntity>& StorageObjects() const { return _objects; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::vector<Models::StorageObjectEntity> _objects;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
