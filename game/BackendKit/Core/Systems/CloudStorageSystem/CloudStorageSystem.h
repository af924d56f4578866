#pragma once
// The kit system for cloud storage: forwards each operation to its API client and turns the
// answers into validated entities. An answer with an element that fails validation, or a time
// that cannot be read, is a failed result naming the operation. Keeps no state between calls:
// each asks the authenticator for the session anew. Built by the kit root's registry; main thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/ICloudStorageSystem.h"

#include <memory>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
{

class IStorageApiClient;
namespace Responses
{
class IStorageMapper;
}

class CloudStorageSystem : public ICloudStorageSystem, public KitSystem
{
public:
    explicit CloudStorageSystem(IOmniraSDK* sdk);

    Result<Responses::SaveStorageObjectsResponse> SaveAsync(Requests::SaveStorageObjectRequest request,
                                                            Engine::CancellationToken ct = {}) override;
    Result<Responses::ReadStorageObjectsResponse> ReadAsync(Requests::ReadStorageObjectsRequest request,
                                                            Engine::CancellationToken ct = {}) override;
    Result<Responses::ListStorageObjectsResponse> ListAsync(Requests::ListStorageObjectsRequest request,
                                                            Engine::CancellationToken ct = {}) override;
    Engine::Task<Utility::Responses::Response<>> DeleteAsync(Requests::DeleteStorageObjectsRequest request,
                                                             Engine::CancellationToken ct = {}) override;

private:
    std::shared_ptr<IStorageApiClient> _storageApiClient;
    std::shared_ptr<Responses::IStorageMapper> _storageMapper;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
