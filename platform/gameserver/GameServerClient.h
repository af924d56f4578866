#pragma once
// The game-server client stand-in: the calls of IGameServerClient as JSON over HTTP(S) through
// the runtime's web client, each with the client's time-out and retries. Logins and refreshes
// present the server key (HTTP basic), every other call the session's auth token (bearer); ids,
// collections and other outside values are escaped into the URL, never pasted. With automatic
// refresh on, a call whose session is about to expire refreshes it first and updates the
// session object in place. Neither tokens nor the key are ever logged. The runtime outlives
// this object; a call keeps the client alive until it ends. Main thread only.
//
// Routes (all under /v2): POST account/authenticate/device and .../google?create=, POST
// account/session/refresh, POST session/logout, GET account, POST account/link/google, POST
// account/unlink/device, PUT account (rename), GET notification?limit=&cursor=, DELETE
// notification?ids=, POST rpc/{id}, PUT storage (write), POST storage (read), GET
// storage/{collection}?user_id=&limit=&cursor= (list), PUT storage/delete. Errors come back as
// {"message": text, "code": number} with a non-2xx status.

#include "platform/gameserver/IGameServerClient.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine
{
class HttpClient;
class Runtime;
struct HttpRequest;
} // namespace Engine

namespace Platform
{

struct GameServerClientOptions
{
    std::string Scheme = "https";
    std::string Host;
    int Port = 443;
    // The key the server expects of logins; comes from the server record, never from code.
    std::string ServerKey;
    // Authorities trusted for this server's calls in place of the system's (a test or staging server's own);
    // empty uses the web client's.
    std::string CaFile;
    // Seconds for one whole call.
    double TimeoutSeconds = 30.0;
    // Retries of calls given none of their own.
    RetryConfiguration DefaultRetry;
    // Refresh a session before a call when it expires within AutoRefreshMarginSeconds.
    bool AutoRefreshSession = false;
    double AutoRefreshMarginSeconds = 300.0;
    // Unix seconds now, for the expiry test of the automatic refresh; the system clock when unset.
    std::function<double()> UnixNow;
};

class GameServerClient final : public IGameServerClient, public std::enable_shared_from_this<GameServerClient>
{
public:
    GameServerClient(Engine::Runtime& runtime, GameServerClientOptions options);

    const GameServerClientOptions& Options() const { return _options; }

    Engine::Task<SessionPtr> AuthenticateDeviceAsync(std::string deviceId, std::optional<std::string> username,
                                                     bool create, Variables variables,
                                                     Engine::CancellationToken ct = {}) override;
    Engine::Task<SessionPtr> AuthenticateGoogleAsync(std::string token, std::optional<std::string> username,
                                                     bool create, Variables variables,
                                                     Engine::CancellationToken ct = {}) override;
    Engine::Task<SessionPtr> SessionRefreshAsync(SessionPtr session, std::optional<Variables> variables,
                                                 Engine::CancellationToken ct = {}) override;
    Engine::Task<> SessionLogoutAsync(SessionPtr session, Engine::CancellationToken ct = {}) override;
    Engine::Task<std::shared_ptr<GameServerAccount>> GetAccountAsync(SessionPtr session,
                                                                     std::optional<RetryConfiguration> retry,
                                                                     Engine::CancellationToken ct = {}) override;
    Engine::Task<> UpdateAccountAsync(SessionPtr session, std::string username, std::optional<RetryConfiguration> retry,
                                      Engine::CancellationToken ct = {}) override;
    Engine::Task<> LinkGoogleAsync(SessionPtr session, std::string token, std::optional<RetryConfiguration> retry,
                                   Engine::CancellationToken ct = {}) override;
    Engine::Task<> UnlinkDeviceAsync(SessionPtr session, std::string deviceId, std::optional<RetryConfiguration> retry,
                                     Engine::CancellationToken ct = {}) override;
    Engine::Task<RpcResult> RpcAsync(SessionPtr session, std::string id, std::optional<std::string> payload,
                                     std::optional<RetryConfiguration> retry,
                                     Engine::CancellationToken ct = {}) override;
    Engine::Task<StorageObjectAcks> WriteStorageObjectsAsync(SessionPtr session,
                                                             std::vector<WriteStorageObject> objects,
                                                             std::optional<RetryConfiguration> retry,
                                                             Engine::CancellationToken ct = {}) override;
    Engine::Task<StorageObjects> ReadStorageObjectsAsync(SessionPtr session, std::vector<StorageObjectId> ids,
                                                         std::optional<RetryConfiguration> retry,
                                                         Engine::CancellationToken ct = {}) override;
    Engine::Task<StorageObjectList> ListUsersStorageObjectsAsync(SessionPtr session, std::string collection,
                                                                 std::string userId, int limit,
                                                                 std::optional<std::string> cursor,
                                                                 std::optional<RetryConfiguration> retry,
                                                                 Engine::CancellationToken ct = {}) override;
    Engine::Task<> DeleteStorageObjectsAsync(SessionPtr session, std::vector<StorageObjectId> ids,
                                             std::optional<RetryConfiguration> retry,
                                             Engine::CancellationToken ct = {}) override;
    Engine::Task<LeaderboardRecord> WriteLeaderboardRecordAsync(SessionPtr session, std::string id, int64_t score,
                                                                int64_t subscore, std::optional<std::string> metadata,
                                                                LeaderboardOperator op,
                                                                std::optional<RetryConfiguration> retry,
                                                                Engine::CancellationToken ct = {}) override;
    Engine::Task<> JoinTournamentAsync(SessionPtr session, std::string id, std::optional<RetryConfiguration> retry,
                                       Engine::CancellationToken ct = {}) override;
    Engine::Task<LeaderboardRecord> WriteTournamentRecordAsync(SessionPtr session, std::string id, int64_t score,
                                                               int64_t subscore, std::optional<std::string> metadata,
                                                               LeaderboardOperator op,
                                                               std::optional<RetryConfiguration> retry,
                                                               Engine::CancellationToken ct = {}) override;
    Engine::Task<TournamentRecordList>
    ListTournamentRecordsAsync(SessionPtr session, std::string id, std::vector<std::string> ownerIds,
                               std::optional<int64_t> expiry, int limit, std::optional<std::string> cursor,
                               std::optional<RetryConfiguration> retry, Engine::CancellationToken ct = {}) override;
    Engine::Task<TournamentRecordList>
    ListTournamentRecordsAroundOwnerAsync(SessionPtr session, std::string id, std::string ownerId,
                                          std::optional<int64_t> expiry, int limit, std::optional<std::string> cursor,
                                          std::optional<RetryConfiguration> retry,
                                          Engine::CancellationToken ct = {}) override;
    Engine::Task<TournamentList> ListTournamentsAsync(SessionPtr session, int categoryStart, int categoryEnd,
                                                      std::optional<int64_t> startTime, std::optional<int64_t> endTime,
                                                      int limit, std::optional<std::string> cursor,
                                                      std::optional<RetryConfiguration> retry,
                                                      Engine::CancellationToken ct = {}) override;
    Engine::Task<NotificationList> ListNotificationsAsync(SessionPtr session, int limit,
                                                          std::optional<std::string> cursor,
                                                          std::optional<RetryConfiguration> retry,
                                                          Engine::CancellationToken ct = {}) override;
    Engine::Task<> DeleteNotificationsAsync(SessionPtr session, std::vector<std::string> ids,
                                            std::optional<RetryConfiguration> retry,
                                            Engine::CancellationToken ct = {}) override;

private:
    enum class Auth
    {
        ServerKey,
        Session,
    };
    struct Call
    {
        std::string Method;
        // Path below /v2, its outside parts already escaped.
        std::string Path;
        std::string Query;
        std::optional<std::string> Body;
        Auth Authorization = Auth::Session;
        SessionPtr Session;
        // Whether the automatic refresh applies (not to logout).
        bool Refresh = true;
    };

    // Sends one call with its retries and gives the answer's JSON (null for an empty body);
    // throws the kinds IGameServerClient names.
    Engine::Task<nlohmann::ordered_json> Send(Call call, std::optional<RetryConfiguration> retry,
                                              Engine::CancellationToken ct);
    Engine::Task<nlohmann::ordered_json> SendOnce(const Call& call, Engine::CancellationToken ct);
    // Refreshes `session` in place when automatic refresh is on and it expires soon.
    Engine::Task<> RefreshIfDue(SessionPtr session);
    // One refresh of `session` into itself, without a token: it is shared by overlapping calls
    // and bounded by the time-out.
    Engine::Task<> Renew(SessionPtr session);
    double UnixNow() const;
    Engine::Task<SessionPtr> Authenticate(std::string path, nlohmann::ordered_json body, Engine::CancellationToken ct);
    std::string BaseUrl() const;

    Engine::Runtime& _runtime;
    Engine::HttpClient& _http;
    GameServerClientOptions _options;
    // Refreshes in flight, by session.
    std::map<const GameServerSession*, Engine::Task<>> _renewals;
};

} // namespace Platform
