/*
 * Declares the contract for cloud storage that game code calls. Each operation takes a request
 * that was validated when it was built and returns a task, so bad arguments surface at the
 * request's constructor, before a call is made. Save, read and list deliver a payload inside the
 * response, while delete reports only success or failure.
 */
#pragma once
// Save, read, list and delete the player's storage objects on the game server. Main thread.

#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/DeleteStorageObjectsRequest.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/ListStorageObjectsRequest.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/ReadStorageObjectsRequest.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/SaveStorageObjectRequest.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/ListStorageObjectsResponse.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/ReadStorageObjectsResponse.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/SaveStorageObjectsResponse.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
{

class ICloudStorageSystem
{
public:
    // Two layers: a task to await, then a response that carries either the payload or the failure.
    // Result<Responses::ReadStorageObjectsResponse> is
    // Engine::Task<Response<Responses::ReadStorageObjectsResponse>>.
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~ICloudStorageSystem() = default;
    // Default arguments follow the static type of the call, so an override has to repeat the same
    // default token to behave alike through either type.
    virtual Result<Responses::SaveStorageObjectsResponse> SaveAsync(Requests::SaveStorageObjectRequest request,
                                                                    Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::ReadStorageObjectsResponse> ReadAsync(Requests::ReadStorageObjectsRequest request,
                                                                    Engine::CancellationToken ct = {}) = 0;
    // To page on, build a new request with the returned page's cursor, and stop when that cursor
    // is empty.
    virtual Result<Responses::ListStorageObjectsResponse> ListAsync(Requests::ListStorageObjectsRequest request,
                                                                    Engine::CancellationToken ct = {}) = 0;
    virtual Engine::Task<Utility::Responses::Response<>> DeleteAsync(Requests::DeleteStorageObjectsRequest request,
                                                                     Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::CloudStorageSystem
