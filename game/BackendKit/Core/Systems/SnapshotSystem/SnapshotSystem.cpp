#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotApiClient.h"
#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotEntityMapper.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem
{

using Utility::Responses::Response;

SnapshotSystem::SnapshotSystem(IOmniraSDK* sdk, std::string host, std::string apiKey)
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _sdk = sdk;
    if (host.empty())
        throw Engine::ArgumentNullException("host", "No host url provided.");
    if (apiKey.empty())
        throw Engine::ArgumentNullException("apiKey", "No Api Key provided.");
    _authenticator = sdk->Authenticator();
    _logger = sdk->Logger();
    _snapshotApiClient =
        std::make_shared<SnapshotApiClient>(_authenticator, std::move(host), apiKey, sdk->Environment().Runtime);
    _snapshotEntityMapper = std::make_shared<SnapshotEntityMapper>();
}

void SnapshotSystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void SnapshotSystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

ISnapshotSystem::Result<Responses::GetSnapshotsResponse> SnapshotSystem::GetSnapshotsAsync(Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::GetSnapshotsResponse;
    Engine::Task<Response<std::optional<std::vector<Models::SnapshotPayload>>>> listing =
        _snapshotApiClient->GetSnapshotsAsync(ct);
    Response<std::optional<std::vector<Models::SnapshotPayload>>> list = co_await listing;
    if (list.Failed())
        co_return Response<Answer>(list.Exception());
    co_return Response<Answer>(Answer(_snapshotEntityMapper->ToSnapshotEntityList(list.Payload())));
}

ISnapshotSystem::Result<Responses::DownloadSnapshotResponse>
SnapshotSystem::DownloadSnapshotAsync(Requests::DownloadSnapshotRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::DownloadSnapshotResponse;
    Engine::Task<Response<Models::SnapshotPayload>> reading =
        _snapshotApiClient->DownloadSnapshotAsync(std::move(request), ct);
    Response<Models::SnapshotPayload> record = co_await reading;
    if (record.Failed())
        co_return Response<Answer>(record.Exception());
    co_return Response<Answer>(Answer(_snapshotEntityMapper->ToSnapshotEntity(record.Payload())));
}

ISnapshotSystem::Result<Responses::DownloadSnapshotJObjectResponse>
SnapshotSystem::DownloadSnapshotJObjectAsync(Requests::DownloadSnapshotJObjectRequest request,
                                             Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::DownloadSnapshotJObjectResponse;
    Engine::Task<Response<nlohmann::ordered_json>> downloading =
        _snapshotApiClient->DownloadSnapshotJObjectAsync(std::move(request), ct);
    Response<nlohmann::ordered_json> content = co_await downloading;
    if (content.Failed())
        co_return Response<Answer>(content.Exception());
    co_return Response<Answer>(Answer(content.Payload()));
}

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
