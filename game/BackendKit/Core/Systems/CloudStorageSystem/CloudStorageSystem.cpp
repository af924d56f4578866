#include "BackendKit/Core/Systems/CloudStorageSystem/CloudStorageSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/StorageMapper.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/StorageApiClient.h"
#include "BackendKit/Logger/ILogger.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
{

using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

namespace
{
// The entities of an answer, or the failure of the first element that is not valid.
template <typename Entities, typename Map> Response<Entities> MapAnswer(const Map& map, const char* operation)
{
    try
    {
        return Response<Entities>(map());
    }
    catch (...)
    {
        return FailedWith<Entities>(
            OmniraSystemException(fmt::format("[CloudStorageSystem] {0} got an answer it cannot use: {1}", operation,
                                              Engine::Exception::FullText(std::current_exception()))));
    }
}
} // namespace

CloudStorageSystem::CloudStorageSystem(IOmniraSDK* sdk)
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    if (!sdk->Client())
        throw Engine::ArgumentNullException("Client");
    if (!sdk->Authenticator())
        throw Engine::ArgumentNullException("Authenticator");
    if (!sdk->Logger())
        throw Engine::ArgumentNullException("Logger");
    _client = sdk->Client();
    _authenticator = sdk->Authenticator();
    _logger = sdk->Logger();
    _storageMapper = std::make_shared<Responses::StorageMapper>();
    _storageApiClient = std::make_shared<StorageApiClient>(_client, _authenticator, _storageMapper);
}

void CloudStorageSystem::Initialize()
{
    _logger->Info(fmt::format("[{}]", SystemId()) + " Initialized.");
}

void CloudStorageSystem::Dispose()
{
    _logger->Info(fmt::format("[{}]", SystemId()) +
                  " Disposing: No managed resources that need explicit disposal here.");
}

ICloudStorageSystem::Result<Responses::SaveStorageObjectsResponse>
CloudStorageSystem::SaveAsync(Requests::SaveStorageObjectRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    using Answer = Responses::SaveStorageObjectsResponse;
    Engine::Task<Response<Platform::StorageObjectAcks>> saving =
        _storageApiClient->SaveObjectsAsync(std::move(request), ct);
    Response<Platform::StorageObjectAcks> saved = co_await saving;
    if (saved.Failed())
        co_return Response<Answer>(saved.Exception());
    auto map = [&] { return Answer(_storageMapper->Map(&saved.Payload().Acks)); };
    co_return MapAnswer<Answer>(map, "SaveAsync");
}

ICloudStorageSystem::Result<Responses::ReadStorageObjectsResponse>
CloudStorageSystem::ReadAsync(Requests::ReadStorageObjectsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    using Answer = Responses::ReadStorageObjectsResponse;
    Engine::Task<Response<Platform::StorageObjects>> reading =
        _storageApiClient->ReadObjectsAsync(std::move(request), ct);
    Response<Platform::StorageObjects> read = co_await reading;
    if (read.Failed())
        co_return Response<Answer>(read.Exception());
    auto map = [&] { return Answer(_storageMapper->Map(&read.Payload().Objects)); };
    co_return MapAnswer<Answer>(map, "ReadAsync");
}

ICloudStorageSystem::Result<Responses::ListStorageObjectsResponse>
CloudStorageSystem::ListAsync(Requests::ListStorageObjectsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    using Answer = Responses::ListStorageObjectsResponse;
    Engine::Task<Response<Platform::StorageObjectList>> listing =
        _storageApiClient->ListObjectsAsync(std::move(request), ct);
    Response<Platform::StorageObjectList> page = co_await listing;
    if (page.Failed())
        co_return Response<Answer>(page.Exception());
    auto map = [&] { return Answer(_storageMapper->Map(&page.Payload().Objects), page.Payload().Cursor); };
    co_return MapAnswer<Answer>(map, "ListAsync");
}

Engine::Task<Response<>> CloudStorageSystem::DeleteAsync(Requests::DeleteStorageObjectsRequest request,
                                                         Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    Engine::Task<Response<>> deleting = _storageApiClient->DeleteObjectsAsync(std::move(request), ct);
    co_return co_await deleting;
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
