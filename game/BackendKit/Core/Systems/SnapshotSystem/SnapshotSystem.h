#pragma once
// The kit system for snapshots, named JSON documents the publisher's web API keeps: forwards each
// operation to its API client and maps records into entities. Built by the kit root's registry
// from the web API host and key (both settings of the owner); keeps nothing between calls and
// logs only Initialize and Dispose. Main thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/SnapshotSystem/ISnapshotSystem.h"

#include <memory>
#include <string>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem
{

class ISnapshotApiClient;
class ISnapshotEntityMapper;

class SnapshotSystem : public ISnapshotSystem, public KitSystem
{
public:
    // Throws Engine::ArgumentNullException for a missing sdk ("sdk"), an empty host ("host") or
    // an empty key ("apiKey").
    SnapshotSystem(IOmniraSDK* sdk, std::string host, std::string apiKey);

    Result<Responses::GetSnapshotsResponse> GetSnapshotsAsync(Engine::CancellationToken ct = {}) override;
    Result<Responses::DownloadSnapshotResponse> DownloadSnapshotAsync(Requests::DownloadSnapshotRequest request,
                                                                      Engine::CancellationToken ct = {}) override;
    Result<Responses::DownloadSnapshotJObjectResponse>
    DownloadSnapshotJObjectAsync(Requests::DownloadSnapshotJObjectRequest request,
                                 Engine::CancellationToken ct = {}) override;

private:
    std::shared_ptr<ISnapshotApiClient> _snapshotApiClient;
    std::shared_ptr<ISnapshotEntityMapper> _snapshotEntityMapper;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
