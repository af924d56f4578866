#pragma once
// The kit system for cloud storage: forwards each operation to its API client and turns the
// answers into validated entities. An answer with an element that fails validation, or a time
// that cannot be read, is a failed result naming the operation. Keeps no state between calls:
// each asks the authenticator for the session anew. Built by the kit root's registry; main thread.

#include "BackendKit/Core/IOmniraSystem.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/ICloudStorageSystem.h"

#include <memory>

namespace Platform
{
class IGameServerClient;
}
namespace Zandori::Omnira::Logger
{
class ILogger;
}
namespace Zandori::Omnira::Core
{
class IOmniraSDK;
}
namespace Zandori::Omnira::Core::AuthenticationSystem
{
class IAuthenticator;
}

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
{

class IStorageApiClient;
namespace Responses
{
class IStorageMapper;
}

class CloudStorageSystem : public ICloudStorageSystem,
                           public IOmniraSystem,
                           public std::enable_shared_from_this<CloudStorageSystem>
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

    std::string SystemId() const override { return "CloudStorageSystem"; }
    void Initialize() override;
    void Dispose() override;

private:
    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
    std::shared_ptr<Logger::ILogger> _logger;
    std::shared_ptr<IStorageApiClient> _storageApiClient;
    std::shared_ptr<Responses::IStorageMapper> _storageMapper;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
