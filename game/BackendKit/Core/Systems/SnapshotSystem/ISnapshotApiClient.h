#pragma once
// The snapshot calls on the publisher's web API; every failure comes back inside the result.
// Main thread.

#include "BackendKit/Core/Systems/SnapshotSystem/Models/SnapshotPayload.h"
#include "BackendKit/Core/Systems/SnapshotSystem/Requests/DownloadSnapshotJObjectRequest.h"
#include "BackendKit/Core/Systems/SnapshotSystem/Requests/DownloadSnapshotRequest.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem
{

class ISnapshotApiClient
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~ISnapshotApiClient() = default;
    virtual Result<std::optional<std::vector<Models::SnapshotPayload>>>
    GetSnapshotsAsync(Engine::CancellationToken ct) = 0;
    virtual Result<Models::SnapshotPayload> DownloadSnapshotAsync(Requests::DownloadSnapshotRequest request,
                                                                  Engine::CancellationToken ct) = 0;
    virtual Result<nlohmann::ordered_json>
    DownloadSnapshotJObjectAsync(Requests::DownloadSnapshotJObjectRequest request, Engine::CancellationToken ct) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
