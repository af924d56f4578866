#pragma once
// What owners call on the snapshot system: list the records, read one by id, download a
// record's content. Web failures come back as failed results; a record that breaks an entity
// rule makes the awaited operation throw its Engine::ArgumentException. Main thread.

#include "BackendKit/Core/Systems/SnapshotSystem/Requests/DownloadSnapshotJObjectRequest.h"
#include "BackendKit/Core/Systems/SnapshotSystem/Requests/DownloadSnapshotRequest.h"
#include "BackendKit/Core/Systems/SnapshotSystem/Responses/DownloadSnapshotJObjectResponse.h"
#include "BackendKit/Core/Systems/SnapshotSystem/Responses/DownloadSnapshotResponse.h"
#include "BackendKit/Core/Systems/SnapshotSystem/Responses/GetSnapshotsResponse.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::SnapshotSystem
{

class ISnapshotSystem
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~ISnapshotSystem() = default;
    virtual Result<Responses::GetSnapshotsResponse> GetSnapshotsAsync(Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::DownloadSnapshotResponse> DownloadSnapshotAsync(Requests::DownloadSnapshotRequest request,
                                                                              Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::DownloadSnapshotJObjectResponse>
    DownloadSnapshotJObjectAsync(Requests::DownloadSnapshotJObjectRequest request,
                                 Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
