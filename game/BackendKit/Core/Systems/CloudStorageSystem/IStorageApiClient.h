/*
 * Declares the layer between the storage system and the game server. It takes the same request
 * types as the system but answers with the platform's raw records, whose times are still text and
 * whose fields no entity has checked yet. The mapper does that work afterwards, so a successful
 * result here can still become a failed one.
 */
#pragma once
// The four storage calls on the game server with the kit's live session, failures turned into
// failed results. Main thread.

#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/DeleteStorageObjectsRequest.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/ListStorageObjectsRequest.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/ReadStorageObjectsRequest.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/SaveStorageObjectRequest.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "platform/gameserver/StorageRecords.h"

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
{

class IStorageApiClient
{
public:
    // Same shape as the system's alias, but the payload is a platform record type instead of a
    // validated response.
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~IStorageApiClient() = default;
    // The token has no default here, so a caller that forgets to pass its own on does not compile.
    virtual Result<Platform::StorageObjectAcks> SaveObjectsAsync(Requests::SaveStorageObjectRequest request,
                                                                 Engine::CancellationToken ct) = 0;
    virtual Result<Platform::StorageObjects> ReadObjectsAsync(Requests::ReadStorageObjectsRequest request,
                                                              Engine::CancellationToken ct) = 0;
    virtual Result<Platform::StorageObjectList> ListObjectsAsync(Requests::ListStorageObjectsRequest request,
                                                                 Engine::CancellationToken ct) = 0;
    // Carries no payload, so there is nothing to map after a delete.
    virtual Engine::Task<Utility::Responses::Response<>>
    DeleteObjectsAsync(Requests::DeleteStorageObjectsRequest request, Engine::CancellationToken ct) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
