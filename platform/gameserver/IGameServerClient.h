#pragma once
// The game-server client as the backend kit and the game use it: logins, session refresh and
// logout, the account, Google linking, RPCs by id, the storage calls, the leaderboard record
// write, tournaments and the user's notifications. Every call returns a
// task that resumes on the main thread and ends with its answer, or faulted with an
// ApiResponseException (the server refused), a GameServerConnectionException (no answer in
// time), an InvalidServerAnswerException (an answer cut off or not what the call expects), or
// cancelled through its token. A call that needs a session fails when it is given none. Calls
// without a retry argument use the client's default retries.
// Main thread only.

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "platform/gameserver/GameServerAccount.h"
#include "platform/gameserver/GameServerSession.h"
#include "platform/gameserver/LeaderboardRecords.h"
#include "platform/gameserver/NotificationRecords.h"
#include "platform/gameserver/RpcResult.h"
#include "platform/gameserver/StorageRecords.h"
#include "platform/gameserver/TournamentRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform
{

// Retries of one call after a failure that may pass: no answer in time, or a server error
// (5xx) or throttling (429) status. Attempt n+1 starts BaseDelaySeconds * 2^(n-1) after attempt
// n failed, at most MaxDelaySeconds, on the runtime's real-time clock; a cancelled token ends
// the wait. A call given none uses the client's default.
struct RetryConfiguration
{
    // Attempts in all; 1 makes one attempt and no retry.
    int MaxAttempts = 1;
    double BaseDelaySeconds = 0.5;
    double MaxDelaySeconds = 8.0;
};

class IGameServerClient
{
public:
    using SessionPtr = std::shared_ptr<GameServerSession>;
    using Variables = GameServerSession::Variables;

    virtual ~IGameServerClient() = default;

    // Raised after the client refreshed a session on its own (automatic refresh), with that
    // session holding its new tokens, so their keeper can store them.
    Engine::Event<const GameServerSession&> OnSessionRefreshed;

    // create: make the account when none exists for the id.
    virtual Engine::Task<SessionPtr> AuthenticateDeviceAsync(std::string deviceId, std::optional<std::string> username,
                                                             bool create, Variables variables,
                                                             Engine::CancellationToken ct = {}) = 0;
    virtual Engine::Task<SessionPtr> AuthenticateGoogleAsync(std::string token, std::optional<std::string> username,
                                                             bool create, Variables variables,
                                                             Engine::CancellationToken ct = {}) = 0;
    // A new session from the session's refresh token.
    virtual Engine::Task<SessionPtr> SessionRefreshAsync(SessionPtr session, std::optional<Variables> variables,
                                                         Engine::CancellationToken ct = {}) = 0;
    virtual Engine::Task<> SessionLogoutAsync(SessionPtr session, Engine::CancellationToken ct = {}) = 0;

    virtual Engine::Task<std::shared_ptr<GameServerAccount>>
    GetAccountAsync(SessionPtr session, std::optional<RetryConfiguration> retry, Engine::CancellationToken ct = {}) = 0;
    // Renames the account; a name already taken fails as an ApiResponseException with the server's text.
    virtual Engine::Task<> UpdateAccountAsync(SessionPtr session, std::string username,
                                              std::optional<RetryConfiguration> retry,
                                              Engine::CancellationToken ct = {}) = 0;
    virtual Engine::Task<> LinkGoogleAsync(SessionPtr session, std::string token,
                                           std::optional<RetryConfiguration> retry,
                                           Engine::CancellationToken ct = {}) = 0;
    virtual Engine::Task<> UnlinkDeviceAsync(SessionPtr session, std::string deviceId,
                                             std::optional<RetryConfiguration> retry,
                                             Engine::CancellationToken ct = {}) = 0;

    // payload: the RPC's JSON text; none sends the call without a body.
    virtual Engine::Task<RpcResult> RpcAsync(SessionPtr session, std::string id, std::optional<std::string> payload,
                                             std::optional<RetryConfiguration> retry,
                                             Engine::CancellationToken ct = {}) = 0;

    virtual Engine::Task<StorageObjectAcks> WriteStorageObjectsAsync(SessionPtr session,
                                                                     std::vector<WriteStorageObject> objects,
                                                                     std::optional<RetryConfiguration> retry,
                                                                     Engine::CancellationToken ct = {}) = 0;
    virtual Engine::Task<StorageObjects> ReadStorageObjectsAsync(SessionPtr session, std::vector<StorageObjectId> ids,
                                                                 std::optional<RetryConfiguration> retry,
                                                                 Engine::CancellationToken ct = {}) = 0;
    // cursor: none for the first page.
    virtual Engine::Task<StorageObjectList> ListUsersStorageObjectsAsync(SessionPtr session, std::string collection,
                                                                         std::string userId, int limit,
                                                                         std::optional<std::string> cursor,
                                                                         std::optional<RetryConfiguration> retry,
                                                                         Engine::CancellationToken ct = {}) = 0;
    virtual Engine::Task<> DeleteStorageObjectsAsync(SessionPtr session, std::vector<StorageObjectId> ids,
                                                     std::optional<RetryConfiguration> retry,
                                                     Engine::CancellationToken ct = {}) = 0;

    // Writes the user's record of leaderboard `id`; the server refuses (ApiResponseException)
    // a board that does not exist or an operator it does not allow.
    virtual Engine::Task<LeaderboardRecord>
    WriteLeaderboardRecordAsync(SessionPtr session, std::string id, int64_t score, int64_t subscore,
                                std::optional<std::string> metadata, LeaderboardOperator op,
                                std::optional<RetryConfiguration> retry, Engine::CancellationToken ct = {}) = 0;

    // Enters the player into tournament `id`; joining again is no fault.
    virtual Engine::Task<> JoinTournamentAsync(SessionPtr session, std::string id,
                                               std::optional<RetryConfiguration> retry,
                                               Engine::CancellationToken ct = {}) = 0;
    // Writes the player's record of tournament `id`; NoOverride leaves the combination to the
    // tournament's own operator. A tournament that does not exist is refused (ApiResponseException).
    virtual Engine::Task<LeaderboardRecord>
    WriteTournamentRecordAsync(SessionPtr session, std::string id, int64_t score, int64_t subscore,
                               std::optional<std::string> metadata, LeaderboardOperator op,
                               std::optional<RetryConfiguration> retry, Engine::CancellationToken ct = {}) = 0;
    // Up to `limit` records of the ranking from `cursor` (none for the top), and the records of `ownerIds`.
    // expiry: the reset period to read, in Unix seconds; none for the running one.
    virtual Engine::Task<TournamentRecordList>
    ListTournamentRecordsAsync(SessionPtr session, std::string id, std::vector<std::string> ownerIds,
                               std::optional<int64_t> expiry, int limit, std::optional<std::string> cursor,
                               std::optional<RetryConfiguration> retry, Engine::CancellationToken ct = {}) = 0;
    // Up to `limit` records of the ranking around `ownerId`'s own place.
    virtual Engine::Task<TournamentRecordList>
    ListTournamentRecordsAroundOwnerAsync(SessionPtr session, std::string id, std::string ownerId,
                                          std::optional<int64_t> expiry, int limit, std::optional<std::string> cursor,
                                          std::optional<RetryConfiguration> retry,
                                          Engine::CancellationToken ct = {}) = 0;
    // The tournaments of categories categoryStart..categoryEnd (inclusive), optionally only those
    // running between startTime and endTime (Unix seconds), by the server's sort order.
    virtual Engine::Task<TournamentList>
    ListTournamentsAsync(SessionPtr session, int categoryStart, int categoryEnd, std::optional<int64_t> startTime,
                         std::optional<int64_t> endTime, int limit, std::optional<std::string> cursor,
                         std::optional<RetryConfiguration> retry, Engine::CancellationToken ct = {}) = 0;

    // Up to `limit` notifications of the player, oldest first; cursor: none or empty for the first page.
    virtual Engine::Task<NotificationList> ListNotificationsAsync(SessionPtr session, int limit,
                                                                  std::optional<std::string> cursor,
                                                                  std::optional<RetryConfiguration> retry,
                                                                  Engine::CancellationToken ct = {}) = 0;
    virtual Engine::Task<> DeleteNotificationsAsync(SessionPtr session, std::vector<std::string> ids,
                                                    std::optional<RetryConfiguration> retry,
                                                    Engine::CancellationToken ct = {}) = 0;
};

} // namespace Platform
