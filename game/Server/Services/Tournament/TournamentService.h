#pragma once
// The game's client of its one tournament on the game server (the remote configuration's
// TournamentId): joins it, writes the mayhem score as its record, lists the ranking, reads the
// tournament and its reward tiers, maps a place or a percentile to a tier, and picks the screen the
// tournament button opens (the reward letters first, else the ranking). The score is the client's
// own count; the server is the one that must bound and check it. Failures come back in the results,
// cancellations end the tasks cancelled. Bound single by ServerInstaller; main thread only.

#include "BackendKit/Utility/Responses/Response.h"
#include "Server/Payloads/TournamentPayloads.h"

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"
#include "platform/gameserver/LeaderboardRecords.h"
#include "platform/gameserver/TournamentRecords.h"

#include <cstdint>
#include <string>

namespace Platform
{
class IGameServerClient;
}
namespace Skyvarn::Server::Core
{
class SessionManager;
}
namespace Zandori::Omnira::Core
{
class IRpcHandler;
}
class MailBoxService;
class SateliteService;

class TournamentService final : public Engine::IInitializable, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable>;
    template <typename T = void> using Response = Zandori::Omnira::Utility::Responses::Response<T>;
    using TournamentDataPayload = Skyvarn::Server::Tournament::Payloads::TournamentDataPayload;
    using TournamentRewardTierPayload = Skyvarn::Server::Tournament::Payloads::TournamentRewardTierPayload;

    static constexpr int TOURNAMENT_RECORDS_LIMIT = 100;

    void Construct(Platform::IGameServerClient& client, Skyvarn::Server::Core::SessionManager& sessionManager,
                   SateliteService* satelliteService, Zandori::Omnira::Core::IRpcHandler& rpcHandler,
                   MailBoxService& mailBoxService);
    void Initialize() override;
    void Dispose() override {}

    const std::string& TournamentId() const { return _tournamentId; }

    // Online only: the reward screen while letters wait, else the ranking.
    void ShowTournamentScreen();
    Engine::Task<Response<>> Join(Engine::CancellationToken cancellationToken);
    // Joins (its outcome is not awaited for the write), then writes the score with the tournament's own operator.
    Engine::Task<Response<Platform::LeaderboardRecord>> UpdateScore(int32_t userScore,
                                                                    Engine::CancellationToken cancellationToken);
    // The top `limit` and the player's own record; faulted on any failure.
    Engine::Task<Platform::TournamentRecordList> ScoreCollection(int32_t limit,
                                                                 Engine::CancellationToken cancellationToken);
    Engine::Task<Response<Platform::Tournament>> TournamentData(Engine::CancellationToken cancellationToken);
    Engine::Task<Response<TournamentDataPayload>> GetTournamentPayload(Engine::CancellationToken cancellationToken);

    // The tier of final place `position` (1 the first). A better place never gets a worse tier: the first
    // places take a tier each unless their percentile already reaches a better one. Throws
    // std::out_of_range when the tournament has no tiers.
    static TournamentRewardTierPayload CalculateRewardTier(int32_t position,
                                                           const TournamentDataPayload& tournamentData, int32_t& index);
    // The index of the tier whose band holds `percent`; one between or outside the bands takes the
    // nearest band. -1 without tiers.
    static int32_t CalculateRewardTierIndex(int32_t percent, const TournamentDataPayload& tournamentData);

    Engine::Event<> OnShowRankingScreen;
    Engine::Event<> OnShowRewardScreen;

private:
    Platform::IGameServerClient* _client = nullptr;
    Skyvarn::Server::Core::SessionManager* _sessionManager = nullptr;
    SateliteService* _satelliteService = nullptr;
    Zandori::Omnira::Core::IRpcHandler* _rpcHandler = nullptr;
    MailBoxService* _mailBoxService = nullptr;
    std::string _tournamentId = "BaseTournament";
};
