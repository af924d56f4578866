#pragma once
// The storage calls: each asks the authenticator for the live session (no call without one),
// maps the request, calls the client and judges the answer. A missing session, a refusal by the
// server, a server that is down or too slow, a cancellation, a request that cannot be mapped and
// an answer that is not what the call expects come back as failed results whose message names
// this client and the call; a read or list that finds nothing is a success with no objects.
// Writes no log lines. Main thread.

#include "BackendKit/Core/Systems/CloudStorageSystem/IStorageApiClient.h"

#include <functional>
#include <memory>

namespace Platform
{
class IGameServerClient;
}
namespace Zandori::Omnira::Core::AuthenticationSystem
{
class IAuthenticator;
}

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
{

namespace Responses
{
class IStorageMapper;
}

class StorageApiClient final : public IStorageApiClient, public std::enable_shared_from_this<StorageApiClient>
{
public:
    static constexpr const char* ClassId = "StorageApiClient";

    StorageApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                     std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                     std::shared_ptr<Responses::IStorageMapper> mapper);

    Result<Platform::StorageObjectAcks> SaveObjectsAsync(Requests::SaveStorageObjectRequest request,
                                                         Engine::CancellationToken ct) override;
    Result<Platform::StorageObjects> ReadObjectsAsync(Requests::ReadStorageObjectsRequest request,
                                                      Engine::CancellationToken ct) override;
    Result<Platform::StorageObjectList> ListObjectsAsync(Requests::ListStorageObjectsRequest request,
                                                         Engine::CancellationToken ct) override;
    Engine::Task<Utility::Responses::Response<>> DeleteObjectsAsync(Requests::DeleteStorageObjectsRequest request,
                                                                    Engine::CancellationToken ct) override;

private:
    template <typename T>
    static Utility::Responses::Response<T> TryMap(const std::function<T()>& map, const char* methodName);
    // The failed result for an error of a call, or null when the error is not one of the kinds
    // that are turned into results.
    static std::exception_ptr Translate(const std::exception_ptr& error, const char* methodName);

    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
    std::shared_ptr<Responses::IStorageMapper> _mapper;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
