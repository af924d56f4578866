#pragma once
// A game server on 127.0.0.1 for tests of the game-server client and the backend kit, speaking
// the routes GameServerClient uses: device and Google logins (creating accounts on request),
// refresh, logout, the account with metadata, rename and linked devices, Google link and device unlink,
// RPCs by id, storage write, read, list and delete, leaderboard record writes, tournaments, and the user's
// notifications (list by pages, delete); its realtime socket (Socket()) takes
// connections that present a valid auth token. Tokens are signed-token-shaped JSON
// with an expiry the test chooses. Tests also inject faults per route (answers in order, then
// normal service again): error statuses, delays past the client's time-out, garbage, dropped
// connections. Runs on the HTTP server's thread; every call here is thread-safe.

#include "support/LoopbackHttpServer.h"
#include "support/LoopbackSocketServer.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace TestSupport
{

class LoopbackGameServer
{
public:
    static constexpr const char* DefaultServerKey = "loopback-test-key";

    struct Account
    {
        std::string Id;
        std::string Username;
        std::string Metadata = "{}";
        std::string GoogleId;
        std::vector<std::string> Devices;
    };
    // Answers an RPC for the account `userId` with the reply payload text; throw to answer 500.
    using RpcFunction = std::function<std::string(const std::string& userId, const std::string& payload)>;

    // Over HTTPS the routes and the socket each present a certificate of their own (CertificateFile()s).
    explicit LoopbackGameServer(std::string serverKey = DefaultServerKey,
                                LoopbackHttpServer::Scheme scheme = LoopbackHttpServer::Scheme::Http);

    LoopbackHttpServer& Http() { return _http; }
    LoopbackSocketServer& Socket() { return _socket; }
    uint16_t Port() const { return _http.Port(); }
    const std::string& ServerKey() const { return _serverKey; }

    // Seconds new auth tokens stay valid; zero or less issues tokens that are already expired.
    void SetTokenLifetime(double seconds);
    // An auth token for `userId` that expires `secondsFromNow` from now, as the server would issue it.
    std::string MakeAuthToken(const std::string& userId, double secondsFromNow);
    // Forgets every refresh token, as a server restart or a revoked login would.
    void RevokeRefreshTokens();

    // The next answers of a route (e.g. "/v2/account"), before normal service resumes.
    void FailNext(const std::string& path, std::vector<LoopbackResponse> answers);

    void AddRpc(const std::string& id, RpcFunction function);
    Account FindAccountByDevice(const std::string& deviceId) const;
    Account GetAccount(const std::string& userId) const;
    void SetMetadata(const std::string& userId, std::string metadata);
    // Adds a device id to an account, as a device login from another phone would.
    void AddDevice(const std::string& userId, const std::string& deviceId);
    size_t AccountCount() const;
    // Serves record writes to leaderboard `id`; a write to a board not added is refused (404).
    void AddLeaderboard(const std::string& id);
    // The records written to leaderboard `id`, as the server answered them, by owner.
    std::map<std::string, nlohmann::ordered_json> LeaderboardRecords(const std::string& id) const;
    // Serves tournament `id`: join, record writes, ranking pages (top and around an owner) and the
    // tournament listing. `tournament` holds the listing's fields ("category", "sort_order",
    // "next_reset", "metadata" as a text, ...) and "operator" (1 best, 2 set, 3 increment; best when
    // absent), which decides a write made with the no-override operator. "size" is counted by the server.
    void AddTournament(const std::string& id, nlohmann::ordered_json tournament);
    // The tournament's records by owner, as the server stores them (numeric score under "score").
    std::map<std::string, nlohmann::ordered_json> TournamentRecords(const std::string& id) const;
    std::set<std::string> TournamentMembers(const std::string& id) const;
    // A record of another player, as if they had played: their account is made when missing.
    void PutTournamentRecord(const std::string& id, const std::string& userId, const std::string& username,
                             int64_t score);
    // A notification for `userId` ({"id","subject","content","code","sender_id",...}), listed
    // from then on in the order put and pushed at once over the user's open realtime sockets;
    // `id` and `create_time` are filled in when missing.
    nlohmann::ordered_json PutNotification(const std::string& userId, nlohmann::ordered_json notification);
    std::vector<std::string> NotificationIds(const std::string& userId) const;
    // Bodies of every request received, for checks on what was sent.
    std::vector<LoopbackRequest> Requests() const { return _http.Requests(); }
    size_t RequestCount(const std::string& path) const { return _http.RequestCount(path); }

private:
    struct StoredObject
    {
        nlohmann::ordered_json Object;
    };

    void Serve(const std::string& method, const std::string& path,
               std::function<LoopbackResponse(const LoopbackRequest&)> handler);
    LoopbackResponse Authenticate(const LoopbackRequest& request, const std::string& kind);
    LoopbackResponse Refresh(const LoopbackRequest& request);
    LoopbackResponse Logout(const LoopbackRequest& request);
    LoopbackResponse AccountAnswer(const LoopbackRequest& request);
    LoopbackResponse LinkGoogle(const LoopbackRequest& request);
    LoopbackResponse UnlinkDevice(const LoopbackRequest& request);
    LoopbackResponse Rpc(const std::string& id, const LoopbackRequest& request);
    LoopbackResponse Write(const LoopbackRequest& request);
    LoopbackResponse Read(const LoopbackRequest& request);
    LoopbackResponse List(const std::string& collection, const LoopbackRequest& request);
    LoopbackResponse Delete(const LoopbackRequest& request);
    void ServeCollection(const std::string& collection);
    LoopbackResponse WriteLeaderboardRecord(const std::string& id, const LoopbackRequest& request);
    struct TournamentState
    {
        nlohmann::ordered_json Settings;
        std::set<std::string> Members;
        // owner -> {"score", "subscore", "username", "order"}
        std::map<std::string, nlohmann::ordered_json> Records;
        int64_t NextOrder = 0;
    };
    LoopbackResponse JoinTournament(const std::string& id, const LoopbackRequest& request);
    LoopbackResponse WriteTournamentRecord(const std::string& id, const LoopbackRequest& request);
    LoopbackResponse ListTournamentRecords(const std::string& id, const std::string& aroundOwner,
                                           const LoopbackRequest& request);
    LoopbackResponse ListTournaments(const LoopbackRequest& request);
    void ServeTournamentOwner(const std::string& id, const std::string& userId);
    // Owners best first; caller holds _mutex.
    std::vector<std::string> Ranking(const TournamentState& tournament) const;
    nlohmann::ordered_json RecordAnswer(const std::string& id, const TournamentState& tournament,
                                        const std::string& owner, size_t place) const;
    void ServeAccountNames();
    void ServeNotifications();
    LoopbackResponse Rename(const LoopbackRequest& request);
    LoopbackResponse ListNotifications(const LoopbackRequest& request);
    LoopbackResponse DeleteNotifications(const LoopbackRequest& request);

    // The user of a valid bearer token, or empty (the caller answers 401).
    std::string UserOf(const LoopbackRequest& request);
    nlohmann::ordered_json SessionAnswer(const std::string& userId, bool created, const nlohmann::ordered_json& vars);
    std::string IssueToken(const std::string& userId, double lifetime, const nlohmann::ordered_json& vars);

    std::string _serverKey;
    mutable std::mutex _mutex;
    double _tokenLifetime = 3600.0;
    std::map<std::string, std::deque<LoopbackResponse>> _faults;
    std::map<std::string, Account> _accounts;
    std::map<std::string, std::string> _deviceOwners;
    std::map<std::string, std::string> _googleOwners;
    // auth token -> (user id, expiry in Unix seconds)
    std::map<std::string, std::pair<std::string, double>> _authTokens;
    std::map<std::string, std::string> _refreshTokens;
    std::map<std::string, RpcFunction> _rpcs;
    // (collection, user id, key) -> object as the server answers it
    std::map<std::tuple<std::string, std::string, std::string>, nlohmann::ordered_json> _storage;
    std::set<std::string> _servedCollections;
    // leaderboard id -> (owner -> record as answered)
    std::map<std::string, std::map<std::string, nlohmann::ordered_json>> _leaderboards;
    std::map<std::string, TournamentState> _tournaments;
    std::set<std::pair<std::string, std::string>> _ownerRoutes;
    // user id -> notifications in the order they were put
    std::map<std::string, std::vector<nlohmann::ordered_json>> _notifications;
    int _nextId = 1;
    // Last, so their threads stop before the state its handlers use is destroyed.
    LoopbackHttpServer _http;
    LoopbackSocketServer _socket;
};

} // namespace TestSupport
