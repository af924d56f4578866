#pragma once
// The storage calls: each asks the authenticator for the live session (no call without one),
// maps the request, calls the client and judges the answer. A missing session, a refusal by the
// server, a server that is down or too slow, a cancellation, a request that cannot be mapped and
// an answer that is not what the call expects come back as failed results whose message names
// this client and the call; a read or list that finds nothing is a success with no objects.
// Writes no log lines. Main thread.

#include "BackendKit/Core/KitRpcCall.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/IStorageApiClient.h"

#include <functional>
#include <memory>

namespace Platform
{
class IGameServerClient;
}

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
{

namespace Responses
{
class IStorageMapper;
}

class StorageApiClient final : public IStorageApiClient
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
    using SessionPtr = AuthenticationSystem::IAuthenticator::SessionPtr;

    template <typename T>
    static Utility::Responses::Response<T> TryMap(const std::function<T()>& map, const char* methodName);
    // `call(session)` straight through the game-server client with the storage failure texts
    // (see KitRpcCall::Direct).
    template <typename Result, typename Call> Engine::Task<Result> Direct(const char* methodName, Call call) const
    {
        return KitRpcCall::Direct<Result>({ClassId, methodName, "[{0}] {1} API exception: {2}"}, _authenticator,
                                          std::move(call));
    }

    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
    std::shared_ptr<Responses::IStorageMapper> _mapper;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
