/*
 * Sends storage requests through a StorageApiClient and turns the platform's answers into the
 * kit's own response types. Save, read and list share one path: start the call, prepare a lambda
 * that maps the answer, and give both to Forward. Delete has nothing to map and goes through
 * Relay. An answer that cannot be mapped becomes a failed response through MapAnswer.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/CloudStorageSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/StorageMapper.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/StorageApiClient.h"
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
    // The mapping comes in as a callable so that it runs inside this try. Passing an already
    // mapped value would let its exception escape in the caller, before this function was entered.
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

// Each dependency is tested before the mapper and API client are built, and the error names the
// one that is absent.
CloudStorageSystem::CloudStorageSystem(IOmniraSDK* sdk) : KitSystem(sdk, "CloudStorageSystem")
{
    if (!sdk->Client())
        throw Engine::ArgumentNullException("Client");
    if (!sdk->Authenticator())
        throw Engine::ArgumentNullException("Authenticator");
    if (!Logger())
        throw Engine::ArgumentNullException("Logger");
    // One mapper serves both the API client and the answer lambdas below.
    _storageMapper = std::make_shared<Responses::StorageMapper>();
    _storageApiClient = std::make_shared<StorageApiClient>(sdk->Client(), sdk->Authenticator(), _storageMapper);
}

ICloudStorageSystem::Result<Responses::SaveStorageObjectsResponse>
CloudStorageSystem::SaveAsync(Requests::SaveStorageObjectRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::SaveStorageObjectsResponse;
    // The request is moved into the call, so it must not be read after this statement.
    Engine::Task<Response<Platform::StorageObjectAcks>> saving =
        _storageApiClient->SaveObjectsAsync(std::move(request), ct);
    // The outer lambda holds a bare this and uses _storageMapper when the answer arrives, so the
    // system has to be alive at that moment. The inner one may capture by reference because
    // MapAnswer runs it before returning.
    auto answer = [this](const Platform::StorageObjectAcks& saved)
    { return MapAnswer<Answer>([&] { return Answer(_storageMapper->Map(&saved.Acks)); }, "SaveAsync"); };
    // The method is a plain function, not a coroutine: the API call is made straight away, and the
    // mapping is left to whatever Forward does with the lambda.
    return Forward<Answer>(std::move(saving), std::move(answer));
}

ICloudStorageSystem::Result<Responses::ReadStorageObjectsResponse>
CloudStorageSystem::ReadAsync(Requests::ReadStorageObjectsRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::ReadStorageObjectsResponse;
    Engine::Task<Response<Platform::StorageObjects>> reading =
        _storageApiClient->ReadObjectsAsync(std::move(request), ct);
    // Map gets the address of a list inside the platform's answer, which is valid here because the
    // mapping finishes within this call.
    auto answer = [this](const Platform::StorageObjects& read)
    { return MapAnswer<Answer>([&] { return Answer(_storageMapper->Map(&read.Objects)); }, "ReadAsync"); };
    return Forward<Answer>(std::move(reading), std::move(answer));
}

ICloudStorageSystem::Result<Responses::ListStorageObjectsResponse>
CloudStorageSystem::ListAsync(Requests::ListStorageObjectsRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::ListStorageObjectsResponse;
    Engine::Task<Response<Platform::StorageObjectList>> listing =
        _storageApiClient->ListObjectsAsync(std::move(request), ct);
    // Beside the mapped objects, the page's cursor is carried over as it came, so the caller
    // receives both in one answer.
    auto answer = [this](const Platform::StorageObjectList& page)
    { return MapAnswer<Answer>([&] { return Answer(_storageMapper->Map(&page.Objects), page.Cursor); }, "ListAsync"); };
    return Forward<Answer>(std::move(listing), std::move(answer));
}

Engine::Task<Response<>> CloudStorageSystem::DeleteAsync(Requests::DeleteStorageObjectsRequest request,
                                                         Engine::CancellationToken ct)
{
    // A delete yields success or failure without a payload, so neither the mapper nor MapAnswer
    // takes part.
    return Relay(_storageApiClient->DeleteObjectsAsync(std::move(request), ct));
}

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
