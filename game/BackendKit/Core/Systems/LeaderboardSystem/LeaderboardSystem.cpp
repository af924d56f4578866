#include "BackendKit/Core/Systems/LeaderboardSystem/LeaderboardSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/LeaderboardApiClient.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Responses/LeaderboardEntityMapper.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
{

using Models::LeaderboardPayload;
using Models::LeaderboardRecordPayload;
using Models::LeaderboardRecordsPayload;
using Models::ListLeaderboardsPayload;
using Utility::Responses::Response;

LeaderboardSystem::LeaderboardSystem(IOmniraSDK* sdk)
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _sdk = sdk;
    _logger = sdk->Logger();
    _leaderboardApiClient = std::make_shared<LeaderboardApiClient>(sdk->Client(), sdk->Authenticator(), _logger);
    _mapper = std::make_shared<Responses::LeaderboardEntityMapper>();
}

void LeaderboardSystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void LeaderboardSystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

ILeaderboardSystem::Result<Responses::ListLeaderboardsResponse>
LeaderboardSystem::ListLeaderboardsAsync(Requests::ListLeaderboardsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ListLeaderboardsResponse;
    Engine::Task<Response<ListLeaderboardsPayload>> listing =
        _leaderboardApiClient->ListLeaderboardsAsync(std::move(request), ct);
    Response<ListLeaderboardsPayload> listed = co_await listing;
    if (listed.Failed())
        co_return Response<Answer>(listed.Exception());
    std::vector<Models::LeaderboardEntity> boards;
    for (const LeaderboardPayload& board : listed.Payload().Data.value_or(std::vector<LeaderboardPayload>{}))
        boards.push_back(_mapper->MapToLeaderboardEntity(board));
    std::optional<std::string> cursor = listed.Payload().NextCursor;
    if (cursor && cursor->empty())
        cursor.reset();
    co_return Response<Answer>(Answer(std::move(boards), std::move(cursor)));
}

ILeaderboardSystem::Result<Responses::LeaderboardRecordsResponse>
LeaderboardSystem::ListLeaderboardRecordsAsync(Requests::ListLeaderboardRecordsRequest request,
                                               Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::LeaderboardRecordsResponse;
    Engine::Task<Response<LeaderboardRecordsPayload>> listing =
        _leaderboardApiClient->ListLeaderboardRecordsAsync(std::move(request), ct);
    Response<LeaderboardRecordsPayload> listed = co_await listing;
    if (listed.Failed())
        co_return Response<Answer>(listed.Exception());
    std::vector<Models::LeaderboardRecordEntity> records;
    for (const LeaderboardRecordPayload& record :
         listed.Payload().Records.value_or(std::vector<LeaderboardRecordPayload>{}))
        records.push_back(_mapper->MapToLeaderboardRecordEntity(record));
    co_return Response<Answer>(Answer(std::move(records)));
}

ILeaderboardSystem::Result<void>
LeaderboardSystem::SubmitLeaderboardRecordAsync(Requests::SubmitLeaderboardRecordRequest request,
                                                Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    Engine::Task<Response<>> submitting = _leaderboardApiClient->SubmitLeaderboardRecordAsync(std::move(request), ct);
    co_return co_await submitting;
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
