#pragma once
// One page of a listing and the next page's cursor; empty when the collection holds nothing.
// Failed() is true exactly when Exception() holds a failure; the cloud storage system reports
// failures in the outer result and never sets this one. Value type.

#include "BackendKit/Core/Systems/CloudStorageSystem/Models/StorageObjectEntity.h"

#include <exception>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
{

class ListStorageObjectsResponse
{
public:
    ListStorageObjectsResponse() = default;
    explicit ListStorageObjectsResponse(std::vector<Models::StorageObjectEntity> objects, std::string cursor)
        : _objects(std::move(objects)), _cursor(std::move(cursor))
    {
    }
    explicit ListStorageObjectsResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::vector<Models::StorageObjectEntity>& StorageObjects() const { return _objects; }
    // The next page's cursor; empty on the last page.
    const std::string& Cursor() const { return _cursor; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::vector<Models::StorageObjectEntity> _objects;
    std::string _cursor;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem::Responses
