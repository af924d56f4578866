/*
 * Save, read and delete follow one path: the request is mapped into platform records inside
 * TryMap, a mapping failure ends the call before anything is sent, and otherwise the records go to
 * the game-server client. Listing skips the mapper and passes the request's fields on as they are.
 * Each operation is written as a coroutine lambda taking the session and is handed to Direct,
 * which runs it. The lambdas hold their own copies of the client and mapper pointers, so they
 * don't reach back into this object.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/StorageApiClient.h"

#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/IStorageMapper.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "platform/gameserver/IGameServerClient.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
{

using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

// All three checks come before the first store, and with several arguments missing the first in
// parameter order is the one reported.
StorageApiClient::StorageApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                                   std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                   std::shared_ptr<Responses::IStorageMapper> mapper)
{
    if (!client)
        throw Engine::ArgumentNullException("client");
    if (!authenticator)
        throw Engine::ArgumentNullException("authentictor");
    if (!mapper)
        throw Engine::ArgumentNullException("mapper");
    _client = std::move(client);
    _authenticator = std::move(authenticator);
    _mapper = std::move(mapper);
}

// Runs the conversion at once and turns whatever it throws into a failed response, so mapper
// errors get their own "mapping failed" text instead of the API exception text that Direct is
// given. The message starts like "[StorageApiClient] ReadObjectsAsync mapping failed: ".
template <typename T> Response<T> StorageApiClient::TryMap(const std::function<T()>& map, const char* methodName)
{
    try
    {
        return Response<T>(map());
    }
    catch (...)
    {
        return FailedWith<T>(OmniraSystemException(fmt::format("[{0}] {1} mapping failed: {2}", ClassId, methodName,
                                                               Engine::Exception::FullText(std::current_exception()))));
    }
}

IStorageApiClient::Result<Platform::StorageObjectAcks>
StorageApiClient::SaveObjectsAsync(Requests::SaveStorageObjectRequest request, Engine::CancellationToken ct)
{
    using Acks = Platform::StorageObjectAcks;
    // Being static, the name can be used inside the lambda without a capture.
    static constexpr const char* method = "SaveObjectsAsync";
    // A coroutine lambda reads its captures from the closure object, not from the coroutine frame,
    // so the closure must stay alive until the returned task has finished. The session is a
    // by-value parameter and does live in the frame.
    auto save = [client = _client, mapper = _mapper, request = std::move(request),
                 ct](SessionPtr session) -> Engine::Task<Response<Acks>>
    {
        // Spelled as a std::function because TryMap deduces T from it, which a bare lambda would
        // not allow. Capturing by reference holds because TryMap calls it before this coroutine
        // first suspends.
        std::function<std::vector<Platform::WriteStorageObject>()> map = [&]
        { return mapper->Map(&request.Objects()); };
        Response<std::vector<Platform::WriteStorageObject>> records = TryMap(map, method);
        if (records.Failed())
            co_return Response<Acks>(records.Exception());
        Engine::Task<Acks> writing = client->WriteStorageObjectsAsync(session, records.Payload(), std::nullopt, ct);
        Acks acks = co_await writing;
        // An answer without acknowledgements counts as a failure even though the call itself
        // raised no error; one or more acknowledgements pass.
        if (acks.Acks.empty())
            co_return FailedWith<Acks>(OmniraSystemException(std::string("[") + ClassId +
                                                             "] SaveObjectsAsync Failed to save object to storage."));
        co_return Response<Acks>(std::move(acks));
    };
    return Direct<Response<Acks>>(method, std::move(save));
}

IStorageApiClient::Result<Platform::StorageObjects>
StorageApiClient::ReadObjectsAsync(Requests::ReadStorageObjectsRequest request, Engine::CancellationToken ct)
{
    using Objects = Platform::StorageObjects;
    static constexpr const char* method = "ReadObjectsAsync";
    auto read = [client = _client, mapper = _mapper, request = std::move(request),
                 ct](SessionPtr session) -> Engine::Task<Response<Objects>>
    {
        // Maps the requested objects to ids before the client is called, so one id that cannot be
        // mapped means that nothing is read.
        std::function<std::vector<Platform::StorageObjectId>()> map = [&]
        { return mapper->Map(&request.ObjectInfos()); };
        Response<std::vector<Platform::StorageObjectId>> ids = TryMap(map, method);
        if (ids.Failed())
            co_return Response<Objects>(ids.Exception());
        Engine::Task<Objects> reading = client->ReadStorageObjectsAsync(session, ids.Payload(), std::nullopt, ct);
        Objects objects = co_await reading;
        co_return Response<Objects>(std::move(objects));
    };
    return Direct<Response<Objects>>(method, std::move(read));
}

IStorageApiClient::Result<Platform::StorageObjectList>
StorageApiClient::ListObjectsAsync(Requests::ListStorageObjectsRequest request, Engine::CancellationToken ct)
{
    using Page = Platform::StorageObjectList;
    auto list = [client = _client, request = std::move(request), ct](SessionPtr session) -> Engine::Task<Response<Page>>
    {
        // The user id comes from the session, not from the request, so a caller can list only the
        // objects of the signed-in user. One call fetches one page; the next needs a request
        // carrying the new cursor.
        Engine::Task<Page> listing = client->ListUsersStorageObjectsAsync(
            session, request.Collection(), session->UserId(), request.Limit(), request.Cursor(), std::nullopt, ct);
        Page page = co_await listing;
        co_return Response<Page>(std::move(page));
    };
    return Direct<Response<Page>>("ListObjectsAsync", std::move(list));
}

Engine::Task<Response<>> StorageApiClient::DeleteObjectsAsync(Requests::DeleteStorageObjectsRequest request,
                                                              Engine::CancellationToken ct)
{
    static constexpr const char* method = "DeleteObjectsAsync";
    auto remove = [client = _client, mapper = _mapper, request = std::move(request),
                   ct](SessionPtr session) -> Engine::Task<Response<>>
    {
        std::function<std::vector<Platform::StorageObjectId>()> map = [&]
        { return mapper->Map(&request.ObjectInfos()); };
        Response<std::vector<Platform::StorageObjectId>> ids = TryMap(map, method);
        if (ids.Failed())
            co_return Response<>(ids.Exception());
        Engine::Task<> deleting = client->DeleteStorageObjectsAsync(session, ids.Payload(), std::nullopt, ct);
        // There is no payload to judge: returning from this await without an exception is the
        // whole proof of success, and an exception leaves the lambda for Direct to handle.
        co_await deleting;
        co_return Response<>();
    };
    return Direct<Response<>>(method, std::move(remove));
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
