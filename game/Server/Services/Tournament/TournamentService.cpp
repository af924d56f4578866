/*
 * Works with the one tournament whose id Initialize copies from the remote configuration, over two
 * routes: the game server client for joining, writing and listing, and the RPC handler for the
 * payload with the reward tiers. Join, UpdateScore and TournamentData keep a caught exception
 * until they have left the handler, then pass it to FailedResult, which makes a failed response of
 * it or lets a cancellation through. The tier calculation is static and makes no server calls; it
 * works on such a payload. Construct must run first, as the pointers start null.
 */
#include "Server/Services/Tournament/TournamentService.h"

#include "BackendKit/Core/IRpcHandler.h"
#include "BackendKit/Core/RpcPayload.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GameSystems/SateliteService/SateliteService.h"
#include "Server/Core/SessionManager.h"
#include "Server/Payloads/TournamentUsersRequestPayload.h"
#include "Server/ServerRpcConstants.h"
#include "Server/Services/MailBoxService.h"

#include "engine/async/OperationCanceledException.h"
#include "platform/gameserver/IGameServerClient.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{
using Skyvarn::Server::Tournament::Payloads::TournamentDataPayload;
using Skyvarn::Server::Tournament::Payloads::TournamentPayloads;
using Skyvarn::Server::Tournament::Payloads::TournamentRewardTierPayload;

// Local to this source file, so code elsewhere can catch it only as std::runtime_error.
class NoTournamentDataException : public std::runtime_error
{
public:
    NoTournamentDataException() : std::runtime_error("No tournament data") {}
};

// The tiers best first: by max_percent, ties in the server's order.
std::vector<TournamentRewardTierPayload> OrderedTiers(const TournamentDataPayload& tournament)
{
    // Only an absent list throws here. An empty one passes, and the callers differ on it:
    // CalculateRewardTier throws std::out_of_range, CalculateRewardTierIndex returns -1.
    if (!tournament.metadata.reward_tiers)
        throw std::invalid_argument("[TournamentService] The tournament has no reward tiers");
    // A copy is sorted, so the payload keeps its order. Indices returned by the tier methods
    // therefore count in the sorted order, not in the server's list.
    std::vector<TournamentRewardTierPayload> tiers = *tournament.metadata.reward_tiers;
    std::stable_sort(tiers.begin(), tiers.end(),
                     [](const auto& a, const auto& b) { return a.max_percent < b.max_percent; });
    return tiers;
}

// The band holding `percent`, else the one nearest to it (the better one on a tie), so a value in a gap
// between two bands is not thrown to the last tier.
int32_t NearestTier(const std::vector<TournamentRewardTierPayload>& tiers, double percent)
{
    int32_t best = -1;
    double bestDistance = 0.0;
    for (size_t i = 0; i < tiers.size(); ++i)
    {
        double low = tiers[i].min_percent;
        double high = tiers[i].max_percent;
        if (low <= percent && percent <= high)
            return static_cast<int32_t>(i);
        double distance = percent < low ? low - percent : percent - high;
        // The strict comparison keeps the earlier, better band on a tie. With bands 0 to 10 and 20
        // to 50, 14 is 4 from the first and 6 from the second and gives 0; 15 is 5 from both and
        // also gives 0; 16 gives 1.
        if (best < 0 || distance < bestDistance)
        {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Swallows a failure into the result; a cancellation goes on as one.
template <typename Result> Result FailedResult(std::exception_ptr failure)
{
    try
    {
        // Rethrown only to learn its type, so `failure` must not be null; callers test it first.
        std::rethrow_exception(failure);
    }
    catch (const Engine::OperationCanceledException&)
    {
        throw;
    }
    catch (...)
    {
    }
    return Result(failure);
}
} // namespace

void TournamentService::Construct(Platform::IGameServerClient& client,
                                  Skyvarn::Server::Core::SessionManager& sessionManager,
                                  SateliteService* satelliteService, Zandori::Omnira::Core::IRpcHandler& rpcHandler,
                                  MailBoxService& mailBoxService)
{
    _client = &client;
    _sessionManager = &sessionManager;
    _satelliteService = satelliteService;
    _rpcHandler = &rpcHandler;
    _mailBoxService = &mailBoxService;
}

void TournamentService::Initialize()
{
    // Read once: a configuration that changes later is not picked up, and until this runs the id
    // is the default from the header.
    _tournamentId = BrisvaneConfig::remoteConfig.TournamentId;
}

void TournamentService::ShowTournamentScreen()
{
    // A missing satellite service counts as offline, and then neither screen event is raised.
    if (_satelliteService == nullptr || !_satelliteService->InternetAvailable())
        return;
    if (_mailBoxService->MailList().empty())
        OnShowRankingScreen.Invoke();
    else
        OnShowRewardScreen.Invoke();
}

Engine::Task<TournamentService::Response<>> TournamentService::Join(Engine::CancellationToken cancellationToken)
{
    std::exception_ptr failure;
    try
    {
        Engine::Task<> joining =
            _client->JoinTournamentAsync(_sessionManager->Session(), _tournamentId, std::nullopt, cancellationToken);
        co_await joining;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (failure)
        co_return FailedResult<Response<>>(failure);
    co_return Response<>();
}

Engine::Task<TournamentService::Response<Platform::LeaderboardRecord>>
TournamentService::UpdateScore(int32_t userScore, Engine::CancellationToken cancellationToken)
{
    Engine::Task<Response<>> joining = Join(cancellationToken);
    // The join's response is not looked at, so the score is written even after a failed join. A
    // cancelled join throws here instead, and the write is never reached.
    co_await joining;
    std::exception_ptr failure;
    Platform::LeaderboardRecord record;
    try
    {
        Engine::Task<Platform::LeaderboardRecord> writing = _client->WriteTournamentRecordAsync(
            _sessionManager->Session(), _tournamentId, static_cast<int64_t>(userScore), 0, std::nullopt,
            Platform::LeaderboardOperator::NoOverride, std::nullopt, cancellationToken);
        record = co_await writing;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (failure)
        co_return FailedResult<Response<Platform::LeaderboardRecord>>(failure);
    co_return Response<Platform::LeaderboardRecord>(std::move(record));
}

Engine::Task<Platform::TournamentRecordList>
TournamentService::ScoreCollection(int32_t limit, Engine::CancellationToken cancellationToken)
{
    const auto& session = _sessionManager->Session();
    // The user id is read through the session below, so a null one has to stop here. The method
    // returns a bare list with no place for an error, so failures leave through the task.
    if (!session)
        throw std::runtime_error("[TournamentService] There is no session to list the tournament with");
    Engine::Task<Platform::TournamentRecordList> listing =
        _client->ListTournamentRecordsAsync(session, _tournamentId, {session->UserId()}, std::nullopt, limit,
                                            std::nullopt, std::nullopt, cancellationToken);
    co_return co_await listing;
}

Engine::Task<TournamentService::Response<Platform::Tournament>>
TournamentService::TournamentData(Engine::CancellationToken cancellationToken)
{
    std::exception_ptr failure;
    Platform::TournamentList list;
    try
    {
        Engine::Task<Platform::TournamentList> listing =
            _client->ListTournamentsAsync(_sessionManager->Session(), 0, 3, std::nullopt, std::nullopt, 1, std::nullopt,
                                          std::nullopt, cancellationToken);
        list = co_await listing;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (failure)
        co_return FailedResult<Response<Platform::Tournament>>(failure);
    for (Platform::Tournament& tournament : list.Tournaments)
        if (tournament.Id == _tournamentId)
            co_return Response<Platform::Tournament>(std::move(tournament));
    // Reached when no listed tournament has the configured id, an empty list included; the caller
    // gets a failed response, not an exception.
    co_return Zandori::Omnira::Utility::Responses::FailedWith<Platform::Tournament>(NoTournamentDataException());
}

Engine::Task<TournamentService::Response<TournamentService::TournamentDataPayload>>
TournamentService::GetTournamentPayload(Engine::CancellationToken cancellationToken)
{
    Engine::Task<Response<TournamentPayloads>> sending = _rpcHandler->SendRequest<TournamentPayloads>(
        ServerRpcConstants::Tournament::DATA,
        Zandori::Omnira::Core::RpcPayload::Of(TournamentUsersRequestPayload(TOURNAMENT_RECORDS_LIMIT, "")),
        cancellationToken);
    Response<TournamentPayloads> reply = co_await sending;
    if (reply.Failed())
        co_return Response<TournamentDataPayload>(reply.Exception());
    // Both the list and each entry's id are optional. An entry without an id is passed over, and
    // an absent list ends like one without a match.
    if (reply.Payload().tournaments)
        for (const TournamentDataPayload& tournament : *reply.Payload().tournaments)
            if (tournament.id && *tournament.id == _tournamentId)
                co_return Response<TournamentDataPayload>(tournament);
    co_return Zandori::Omnira::Utility::Responses::FailedWith<TournamentDataPayload>(NoTournamentDataException());
}

TournamentService::TournamentRewardTierPayload
TournamentService::CalculateRewardTier(int32_t position, const TournamentDataPayload& tournamentData, int32_t& index)
{
    std::vector<TournamentRewardTierPayload> tiers = OrderedTiers(tournamentData);
    if (tiers.empty())
        throw std::out_of_range("[TournamentService] The tournament has no reward tiers");
    const int32_t count = static_cast<int32_t>(tiers.size());
    // With one participant (or none counted yet) there is no spread: the only place is the first.
    double percent = 0.0;
    // The first place maps to 0 and the last to 100: place 11 of 101 gives 10 / 100 * 100 = 10. A
    // size of 1 would divide by zero, hence the separate branch. The clamp covers a place below 1
    // or beyond the size.
    if (tournamentData.size > 1)
        percent =
            std::clamp((static_cast<double>(position) - 1.0) / (static_cast<double>(tournamentData.size) - 1.0) * 100.0,
                       0.0, 100.0);
    else if (position > 1)
        percent = 100.0;
    index = NearestTier(tiers, percent);
    // Small tournaments spread few places over the whole range, so the first places are capped at
    // their own rank. With three tiers ending at 10, 50 and 100, place 2 of 2 is at 100 percent
    // and finds index 2, which the cap lowers to 1. The cap only ever improves a tier, and places
    // beyond the number of tiers keep their percentile's result.
    if (position >= 1 && position <= count)
        index = std::min(index, position - 1);
    return tiers[static_cast<size_t>(index)];
}

int32_t TournamentService::CalculateRewardTierIndex(int32_t percent, const TournamentDataPayload& tournamentData)
{
    // The percentage is not clamped: 120 takes the band nearest to it. The cap for the first
    // places is not applied either, so the result can differ from CalculateRewardTier for the same
    // player.
    return NearestTier(OrderedTiers(tournamentData), static_cast<double>(percent));
}
