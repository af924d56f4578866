#include "BackendKit/Core/Systems/CloudStorageSystem/StorageApiClient.h"

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/IStorageMapper.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "platform/gameserver/ApiResponseException.h"
#include "platform/gameserver/GameServerConnectionException.h"
#include "platform/gameserver/IGameServerClient.h"
#include "platform/gameserver/InvalidServerAnswerException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
{

using Runtime::Exceptions::InvalidSessionException;
using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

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

std::exception_ptr StorageApiClient::Translate(const std::exception_ptr& error, const char* methodName)
{
    const char* format = nullptr;
    try
    {
        std::rethrow_exception(error);
    }
    catch (const InvalidSessionException&)
    {
        format = "Session is invalid or expired for [{0}]. {1}: {2}";
    }
    catch (const Platform::ApiResponseException&)
    {
        format = "[{0}] {1} API exception: {2}";
    }
    catch (const Engine::OperationCanceledException&)
    {
        format = "[{0}] {1} request was canceled: {2}";
    }
    catch (const Platform::InvalidServerAnswerException&)
    {
        format = "[{0}] {1} invalid server answer: {2}";
    }
    // A server that is down or too slow is a failed call like any other, not a crash of the caller.
    catch (const Platform::GameServerConnectionException&)
    {
        format = "[{0}] {1} got no answer: {2}";
    }
    catch (...)
    {
        return nullptr;
    }
    return std::make_exception_ptr(OmniraSystemException(
        fmt::format(fmt::runtime(format), ClassId, methodName, Engine::Exception::FullText(error))));
}

IStorageApiClient::Result<Platform::StorageObjectAcks>
StorageApiClient::SaveObjectsAsync(Requests::SaveStorageObjectRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    constexpr const char* method = "SaveObjectsAsync";
    std::exception_ptr failure;
    try
    {
        auto session = _authenticator->GetSession();
        std::function<std::vector<Platform::WriteStorageObject>()> map = [&]
        { return _mapper->Map(&request.Objects()); };
        Response<std::vector<Platform::WriteStorageObject>> records = TryMap(map, method);
        if (records.Failed())
            co_return Response<Platform::StorageObjectAcks>(records.Exception());
        Engine::Task<Platform::StorageObjectAcks> writing =
            _client->WriteStorageObjectsAsync(session, records.Payload(), std::nullopt, ct);
        Platform::StorageObjectAcks acks = co_await writing;
        if (acks.Acks.empty())
            co_return FailedWith<Platform::StorageObjectAcks>(OmniraSystemException(
                std::string("[") + ClassId + "] SaveObjectsAsync Failed to save object to storage."));
        co_return Response<Platform::StorageObjectAcks>(std::move(acks));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    std::exception_ptr translated = Translate(failure, method);
    if (!translated)
        std::rethrow_exception(failure);
    co_return Response<Platform::StorageObjectAcks>(translated);
}

IStorageApiClient::Result<Platform::StorageObjects>
StorageApiClient::ReadObjectsAsync(Requests::ReadStorageObjectsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    constexpr const char* method = "ReadObjectsAsync";
    std::exception_ptr failure;
    try
    {
        auto session = _authenticator->GetSession();
        std::function<std::vector<Platform::StorageObjectId>()> map = [&]
        { return _mapper->Map(&request.ObjectInfos()); };
        Response<std::vector<Platform::StorageObjectId>> ids = TryMap(map, method);
        if (ids.Failed())
            co_return Response<Platform::StorageObjects>(ids.Exception());
        Engine::Task<Platform::StorageObjects> reading =
            _client->ReadStorageObjectsAsync(session, ids.Payload(), std::nullopt, ct);
        Platform::StorageObjects objects = co_await reading;
        co_return Response<Platform::StorageObjects>(std::move(objects));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    std::exception_ptr translated = Translate(failure, method);
    if (!translated)
        std::rethrow_exception(failure);
    co_return Response<Platform::StorageObjects>(translated);
}

IStorageApiClient::Result<Platform::StorageObjectList>
StorageApiClient::ListObjectsAsync(Requests::ListStorageObjectsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    constexpr const char* method = "ListObjectsAsync";
    std::exception_ptr failure;
    try
    {
        auto session = _authenticator->GetSession();
        Engine::Task<Platform::StorageObjectList> listing = _client->ListUsersStorageObjectsAsync(
            session, request.Collection(), session->UserId(), request.Limit(), request.Cursor(), std::nullopt, ct);
        Platform::StorageObjectList page = co_await listing;
        co_return Response<Platform::StorageObjectList>(std::move(page));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    std::exception_ptr translated = Translate(failure, method);
    if (!translated)
        std::rethrow_exception(failure);
    co_return Response<Platform::StorageObjectList>(translated);
}

Engine::Task<Response<>> StorageApiClient::DeleteObjectsAsync(Requests::DeleteStorageObjectsRequest request,
                                                              Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    constexpr const char* method = "DeleteObjectsAsync";
    std::exception_ptr failure;
    try
    {
        auto session = _authenticator->GetSession();
        std::function<std::vector<Platform::StorageObjectId>()> map = [&]
        { return _mapper->Map(&request.ObjectInfos()); };
        Response<std::vector<Platform::StorageObjectId>> ids = TryMap(map, method);
        if (ids.Failed())
            co_return Response<>(ids.Exception());
        Engine::Task<> deleting = _client->DeleteStorageObjectsAsync(session, ids.Payload(), std::nullopt, ct);
        co_await deleting;
        co_return Response<>();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    std::exception_ptr translated = Translate(failure, method);
    if (!translated)
        std::rethrow_exception(failure);
    co_return Response<>(translated);
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
