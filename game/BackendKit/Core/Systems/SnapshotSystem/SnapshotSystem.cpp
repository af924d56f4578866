#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotApiClient.h"
#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotEntityMapper.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::SnapshotSystem
{

using Utility::Responses::Response;

SnapshotSystem::SnapshotSystem(IOmniraSDK* sdk, std::string host, std::string apiKey) : KitSystem(sdk, "SnapshotSystem")
{
    if (host.empty())
        throw Engine::ArgumentNullException("host", "No host url provided.");
    if (apiKey.empty())
        throw Engine::ArgumentNullException("apiKey", "No Api Key provided.");
    _snapshotApiClient =
        std::make_shared<SnapshotApiClient>(sdk->Authenticator(), std::move(host), apiKey, sdk->Environment().Runtime);
    _snapshotEntityMapper = std::make_shared<SnapshotEntityMapper>();
}

ISnapshotSystem::Result<Responses::GetSnapshotsResponse> SnapshotSystem::GetSnapshotsAsync(Engine::CancellationToken ct)
{
    using Answer = Responses::GetSnapshotsResponse;
    using List = std::optional<std::vector<Models::SnapshotPayload>>;
    Engine::Task<Response<List>> listing = _snapshotApiClient->GetSnapshotsAsync(ct);
    auto answer = [this](const List& list) { return Answer(_snapshotEntityMapper->ToSnapshotEntityList(list)); };
    return Forward<Answer>(std::move(listing), std::move(answer));
}

ISnapshotSystem::Result<Responses::DownloadSnapshotResponse>
SnapshotSystem::DownloadSnapshotAsync(Requests::DownloadSnapshotRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::DownloadSnapshotResponse;
    Engine::Task<Response<Models::SnapshotPayload>> reading =
        _snapshotApiClient->DownloadSnapshotAsync(std::move(request), ct);
    auto answer = [this](const Models::SnapshotPayload& record)
    { return Answer(_snapshotEntityMapper->ToSnapshotEntity(record)); };
    return Forward<Answer>(std::move(reading), std::move(answer));
}

ISnapshotSystem::Result<Responses::DownloadSnapshotJObjectResponse>
SnapshotSystem::DownloadSnapshotJObjectAsync(Requests::DownloadSnapshotJObjectRequest request,
                                             Engine::CancellationToken ct)
{
    using Answer = Responses::DownloadSnapshotJObjectResponse;
    Engine::Task<Response<nlohmann::ordered_json>> downloading =
        _snapshotApiClient->DownloadSnapshotJObjectAsync(std::move(request), ct);
    return Forward<Answer>(std::move(downloading),
                           [](const nlohmann::ordered_json& content) { return Answer(content); });
}

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
