/*
 * Turns each game-server call into an HTTP request and its JSON answer into a typed record. Public
 * methods build a Call (method, path, query, body, credentials) and pass it to Send, which first
 * refreshes a session near expiry, then runs SendOnce until it succeeds or the retry policy gives
 * up. SendOnce maps transport errors and bad statuses to exceptions, and MayPass reads their type
 * to decide on another attempt. The logins and the refresh go through Authenticate with the server
 * key, so a refresh never triggers another. Overlapping calls on one session meet in _renewals,
 * where they await the same refresh.
 */
#include "platform/gameserver/GameServerClient.h"

#include "engine/async/Delay.h"
#include "engine/core/error/ArgumentException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/time/DateTime.h"
#include "engine/serialization/Base64.h"
#include "engine/serialization/JsonFieldReader.h"
#include "engine/web/HttpClient.h"
#include "engine/web/UrlEscape.h"
#include "platform/gameserver/ApiResponseException.h"
#include "platform/gameserver/GameServerAnswers.h"
#include "platform/gameserver/GameServerConnectionException.h"
#include "platform/gameserver/InvalidServerAnswerException.h"

#include <fmt/format.h>

#include <algorithm>

namespace Platform
{

namespace
{

// Starts from an explicit object because a default JSON value is null: with no variables the
// result is {} and not null.
nlohmann::ordered_json VariablesJson(const GameServerSession::Variables& variables)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : variables)
        json[key] = value;
    return json;
}

// Methods that read tokens while building the body call this before touching the session; for the
// others SendOnce calls it, since RefreshIfDue lets a null session through.
void RequireSession(const IGameServerClient::SessionPtr& session)
{
    if (!session)
        throw Engine::ArgumentNullException("session", "The call needs a session.");
}

// The request body as text; text that is not UTF-8 is the caller's fault, not the JSON library's.
std::string Dump(const nlohmann::ordered_json& body)
{
    try
    {
        // dump() is strict by default and throws on bytes that are not valid UTF-8, so the check
        // happens here, before anything is sent.
        return body.dump();
    }
    catch (const nlohmann::json::exception&)
    {
        throw Engine::ArgumentException("[GameServerClient] A value of the call is not UTF-8 text.", "body");
    }
}

// Gives {"object_ids": [...]}, the body shared by the storage read and delete calls. An empty list
// of ids still gives an empty array, not null.
nlohmann::ordered_json IdsJson(const std::vector<StorageObjectId>& ids)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StorageObjectId& id : ids)
    {
        // The library reads a braced list of pairs that each begin with a string as an object, so
        // this is one object with three fields. The version is added below only when set, so an id
        // without one sends no "version" field at all.
        nlohmann::ordered_json item = {{"collection", id.Collection}, {"key", id.Key}, {"user_id", id.UserId}};
        if (!id.Version.empty())
            item["version"] = id.Version;
        list.push_back(std::move(item));
    }
    return nlohmann::ordered_json{{"object_ids", std::move(list)}};
}

// A failure that a later attempt may not meet: no answer in time, a server error or throttling.
bool MayPass(const std::exception_ptr& failure)
{
    // Rethrowing is how the type held in an exception_ptr is found. For example, statuses 503 and
    // 429 give true, while 404 gives false and Send passes the error on at once.
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const GameServerConnectionException&)
    {
        return true;
    }
    catch (const ApiResponseException& error)
    {
        return error.StatusCode() >= 500 || error.StatusCode() == 429;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace

// Keeps references to the runtime and its web client, so both must outlive this object. Calls use
// weak_from_this, so the client has to be owned by a shared_ptr for them to keep it alive.
GameServerClient::GameServerClient(Engine::Runtime& runtime, GameServerClientOptions options)
    : _runtime(runtime), _http(Engine::HttpClient::Ensure(runtime)), _options(std::move(options))
{
}

double GameServerClient::UnixNow() const
{
    // An unset std::function tests false, which selects the system clock.
    return _options.UnixNow ? _options.UnixNow() : Engine::DateTime::UtcNow().ToUnixSeconds();
}

// The session is taken by value, so its object, and with it the raw pointer used as key in
// _renewals, stays valid until the entry is erased.
Engine::Task<> GameServerClient::Renew(SessionPtr session)
{
    auto keepAlive = weak_from_this().lock(); // lives until the refresh ends
    std::exception_ptr failure;
    try
    {
        // Goes out with the server key, so Send skips RefreshIfDue for it. Were it sent as a
        // session call, it would find its own entry in _renewals and wait for itself.
        Engine::Task<SessionPtr> refreshing = SessionRefreshAsync(session, std::nullopt);
        SessionPtr refreshed = co_await refreshing;
        // Copies the new tokens into the existing object, so everyone holding this session sees
        // them, and handlers of the event below already get the updated one.
        session->Update(refreshed->AuthToken(), refreshed->RefreshToken());
        OnSessionRefreshed.Invoke(*session);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    // Runs after success and failure alike. An entry left behind would hand later calls a finished
    // task, and the session would not be refreshed again. If the refresh ended without suspending,
    // no entry exists yet and this does nothing.
    _renewals.erase(session.get());
    if (failure)
        std::rethrow_exception(failure);
}

Engine::Task<> GameServerClient::RefreshIfDue(SessionPtr session)
{
    // The null test must come before the reads of the session. Adding the margin to the present
    // time makes expiry look closer: at time 1000 with a margin of 300, a session that expires at
    // 1200 is tested against 1300 and counts as due.
    if (!_options.AutoRefreshSession || !session || session->RefreshToken().empty() ||
        !session->HasExpired(UnixNow() + _options.AutoRefreshMarginSeconds))
        co_return;
    // Calls that overlap share one refresh: the server takes each refresh token only once.
    std::optional<Engine::Task<>> renewal;
    // Copies the running task out of the map, because Renew erases the entry before the waiting
    // calls resume.
    if (auto running = _renewals.find(session.get()); running != _renewals.end())
        renewal = running->second;
    else
    {
        renewal = Renew(session);
        // A refresh that is already complete has passed its own erase, so storing it now would
        // leave an entry that nothing removes.
        if (!renewal->IsCompleted())
            _renewals.emplace(session.get(), *renewal);
    }
    // The error is held back so that expiry can be judged afterwards. With a margin of 300
    // seconds, a failed refresh of a session that still has 200 seconds left does not stop the
    // call.
    std::exception_ptr failure;
    try
    {
        co_await *renewal;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // A session still valid goes out as it is; an expired one cannot, so the call fails with
    // the refresh's error.
    if (session->HasExpired(UnixNow()))
        std::rethrow_exception(failure);
}

// Takes the call by value: SendOnce gets a reference to it, which must stay valid across its
// awaits and be usable again for each attempt.
Engine::Task<nlohmann::ordered_json> GameServerClient::Send(Call call, std::optional<RetryConfiguration> retry,
                                                            Engine::CancellationToken ct)
{
    // The methods that await Send touch only their own locals afterwards, so keeping the client
    // alive here is enough for them. RefreshIfDue and SendOnce rely on this pointer too.
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    // Done once per call and outside the retry loop, so a refresh error that RefreshIfDue passes
    // on ends the call before its first attempt.
    if (call.Authorization == Auth::Session && call.Refresh)
    {
        Engine::Task<> refreshing = RefreshIfDue(call.Session);
        co_await refreshing;
    }
    // A policy given with the call replaces the default as a whole; the two are not merged.
    const RetryConfiguration policy = retry.value_or(_options.DefaultRetry);
    double delay = policy.BaseDelaySeconds;
    for (int attempt = 1;; ++attempt)
    {
        // The error is stored because C++ forbids co_await inside a catch block, and the wait
        // before the next attempt is awaited.
        std::exception_ptr failure;
        try
        {
            Engine::Task<nlohmann::ordered_json> sending = SendOnce(call, ct);
            nlohmann::ordered_json answer = co_await sending;
            co_return answer;
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        // MaxAttempts counts the first attempt: 3 means at most two repeats, and 1 or less still
        // sends once. The last error is the one the caller gets.
        if (attempt >= policy.MaxAttempts || !MayPass(failure))
            std::rethrow_exception(failure);
        // The wait doubles after each failure and is capped when used. With a base of 0.5 and a
        // maximum of 2 seconds, the waits are 0.5, 1, 2 and 2.
        Engine::Task<> waiting = Engine::DelayRealtime(_runtime.Tasks(), std::min(delay, policy.MaxDelaySeconds), ct);
        co_await waiting;
        delay *= 2.0;
    }
}

std::string GameServerClient::BaseUrl() const
{
    // Ends with a slash, so the path of a Call must not begin with one.
    return fmt::format("{}://{}:{}/v2/", _options.Scheme, _options.Host, _options.Port);
}

Engine::Task<nlohmann::ordered_json> GameServerClient::SendOnce(const Call& call, Engine::CancellationToken ct)
{
    Engine::HttpRequest request;
    // Whatever is not GET, PUT or POST becomes DELETE, so a further method needs its own branch
    // here.
    request.Method = call.Method == "GET"    ? Engine::HttpMethod::Get
                     : call.Method == "PUT"  ? Engine::HttpMethod::Put
                     : call.Method == "POST" ? Engine::HttpMethod::Post
                                             : Engine::HttpMethod::Delete;
    // The question mark is added only for a non-empty query. The login paths already carry their
    // own, so their Query has to stay empty.
    request.Url = BaseUrl() + call.Path + (call.Query.empty() ? std::string() : "?" + call.Query);
    // Every attempt builds a new request and gets the full time again: with 30 seconds and three
    // attempts, a call can take about 90 seconds plus the waits between them.
    request.TimeoutSeconds = _options.TimeoutSeconds;
    request.CaFile = _options.CaFile;
    request.ConnectTimeoutSeconds = _options.TimeoutSeconds;
    request.Headers.push_back({"Accept", "application/json"});
    // The server answers in JSON documents well inside the default limit, and never redirects.
    request.MaxBodyBytes = Engine::HttpRequest::DefaultMaxBodyBytes;
    request.FollowRedirects = false;
    // A missing body sends no Content-Type, while an empty but present one does. The text is
    // copied, not moved, because a retry needs it again.
    if (call.Body)
    {
        request.Headers.push_back({"Content-Type", "application/json; charset=utf-8"});
        request.Body = *call.Body;
    }
    // HTTP basic credentials are "user:password" in Base64. The key stands as the user name with
    // an empty password, so the trailing colon is required.
    if (call.Authorization == Auth::ServerKey)
        request.Headers.push_back({"Authorization", "Basic " + Engine::Base64::Encode(_options.ServerKey + ":")});
    else
    {
        // The token is read at each attempt and not stored in the Call, so a retry picks up one
        // that a refresh has replaced in the meantime.
        RequireSession(call.Session);
        request.Headers.push_back({"Authorization", "Bearer " + call.Session->AuthToken()});
    }

    // The request is given away here, so nothing below may read it; the messages use the call
    // instead.
    Engine::Task<Engine::HttpResponse> sending = _http.Send(std::move(request), ct);
    Engine::HttpResponse response = co_await sending;
    // A transfer broken off mid-answer is an answer that cannot be used, not an absent one.
    if (response.Error == Engine::HttpError::Transport)
        throw InvalidServerAnswerException(
            fmt::format("[GameServerClient] The answer to {} was cut off: {}", call.Path, response.ErrorText));
    // This test and the one before it must stay ahead of the general one below, which would
    // otherwise report these answers as a missing connection.
    if (response.Error == Engine::HttpError::TooLarge)
        throw InvalidServerAnswerException(fmt::format("[GameServerClient] The answer to {} is longer than {} bytes.",
                                                       call.Path, Engine::HttpRequest::DefaultMaxBodyBytes));
    // Whatever error remains becomes the exception type that MayPass accepts, so Send tries again
    // while attempts are left.
    if (response.Error != Engine::HttpError::None)
        throw GameServerConnectionException(fmt::format("[GameServerClient] No answer from the game server ({}): {}",
                                                        Engine::HttpResponse::ErrorName(response.Error),
                                                        response.ErrorText));
    // The status means something only once the transfer itself has succeeded, hence its place
    // after the error tests.
    if (!response.Succeeded())
        throw GameServerAnswers::ErrorOf(call.Path, response.StatusCode, response.Body);
    co_return GameServerAnswers::ParseBody(call.Path, response.Body);
}

// Common end of both logins and the refresh. The result is a new session object; Renew copies its
// tokens into the old one, while other callers receive it as it is.
Engine::Task<IGameServerClient::SessionPtr>
GameServerClient::Authenticate(std::string path, nlohmann::ordered_json body, Engine::CancellationToken ct)
{
    // Dump runs before Send, so a value that is not UTF-8 fails without a request. The session is
    // null, which the server-key branch of SendOnce never looks at.
    Call call{"POST", std::move(path), "", Dump(body), Auth::ServerKey, nullptr};
    // These calls take no retry policy from their callers, so nullopt makes Send use the default
    // one.
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), std::nullopt, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadSession(answer);
}

// Parameters are taken by value, as in the other calls, because a coroutine may still need them
// after the caller's own variables are gone.
Engine::Task<IGameServerClient::SessionPtr>
GameServerClient::AuthenticateDeviceAsync(std::string deviceId, std::optional<std::string> username, bool create,
                                          Variables variables, Engine::CancellationToken ct)
{
    nlohmann::ordered_json body = {{"id", deviceId}, {"vars", VariablesJson(variables)}};
    if (username)
        body["username"] = *username;
    // The flag is part of the path because Authenticate takes no separate query.
    std::string path = std::string("account/authenticate/device?create=") + (create ? "true" : "false");
    Engine::Task<SessionPtr> authenticating = Authenticate(std::move(path), std::move(body), ct);
    co_return co_await authenticating;
}

// Same course as the device login, with the Google token in the body in place of the device id.
Engine::Task<IGameServerClient::SessionPtr>
GameServerClient::AuthenticateGoogleAsync(std::string token, std::optional<std::string> username, bool create,
                                          Variables variables, Engine::CancellationToken ct)
{
    nlohmann::ordered_json body = {{"token", token}, {"vars", VariablesJson(variables)}};
    if (username)
        body["username"] = *username;
    std::string path = std::string("account/authenticate/google?create=") + (create ? "true" : "false");
    Engine::Task<SessionPtr> authenticating = Authenticate(std::move(path), std::move(body), ct);
    co_return co_await authenticating;
}

Engine::Task<IGameServerClient::SessionPtr> GameServerClient::SessionRefreshAsync(SessionPtr session,
                                                                                  std::optional<Variables> variables,
                                                                                  Engine::CancellationToken ct)
{
    // Checked here since the next line reads the session, and Authenticate never sees it.
    RequireSession(session);
    nlohmann::ordered_json body = {{"token", session->RefreshToken()}};
    // No variables leaves "vars" out, while an empty map sends it as {}; the server can tell the
    // two apart.
    if (variables)
        body["vars"] = VariablesJson(*variables);
    Engine::Task<SessionPtr> refreshing = Authenticate("account/session/refresh", std::move(body), ct);
    co_return co_await refreshing;
}

Engine::Task<> GameServerClient::SessionLogoutAsync(SessionPtr session, Engine::CancellationToken ct)
{
    RequireSession(session);
    nlohmann::ordered_json body = {{"token", session->AuthToken()}, {"refresh_token", session->RefreshToken()}};
    // The final false turns the automatic refresh off. The body already holds both tokens, and a
    // refresh in Send would replace them in the session, so header and body would no longer match.
    Call call{"POST", "session/logout", "", Dump(body), Auth::Session, session, false};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), std::nullopt, ct);
    co_await sending;
}

Engine::Task<std::shared_ptr<GameServerAccount>>
GameServerClient::GetAccountAsync(SessionPtr session, std::optional<RetryConfiguration> retry,
                                  Engine::CancellationToken ct)
{
    // A null session is not caught here but in SendOnce, whose argument error is not retried.
    Call call{"GET", "account", "", std::nullopt, Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadAccount(answer);
}

Engine::Task<> GameServerClient::UpdateAccountAsync(SessionPtr session, std::string username,
                                                    std::optional<RetryConfiguration> retry,
                                                    Engine::CancellationToken ct)
{
    nlohmann::ordered_json body = {{"username", username}};
    Call call{"PUT", "account", "", Dump(body), Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    // The answer has no use here; awaiting it is what brings a failure to the caller.
    co_await sending;
}

Engine::Task<> GameServerClient::LinkGoogleAsync(SessionPtr session, std::string token,
                                                 std::optional<RetryConfiguration> retry, Engine::CancellationToken ct)
{
    nlohmann::ordered_json body = {{"token", token}};
    Call call{"POST", "account/link/google", "", Dump(body), Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    co_await sending;
}

Engine::Task<> GameServerClient::UnlinkDeviceAsync(SessionPtr session, std::string deviceId,
                                                   std::optional<RetryConfiguration> retry,
                                                   Engine::CancellationToken ct)
{
    nlohmann::ordered_json body = {{"id", deviceId}};
    Call call{"POST", "account/unlink/device", "", Dump(body), Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    co_await sending;
}

Engine::Task<RpcResult> GameServerClient::RpcAsync(SessionPtr session, std::string id,
                                                   std::optional<std::string> payload,
                                                   std::optional<RetryConfiguration> retry,
                                                   Engine::CancellationToken ct)
{
    // The payload goes out exactly as given, without passing through Dump, so the caller must
    // supply finished JSON text. Without a payload the POST has no body.
    Call call{"POST", "rpc/" + Engine::UrlEscape::Component(id), "", payload, Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadRpc(answer);
}

Engine::Task<StorageObjectAcks> GameServerClient::WriteStorageObjectsAsync(SessionPtr session,
                                                                           std::vector<WriteStorageObject> objects,
                                                                           std::optional<RetryConfiguration> retry,
                                                                           Engine::CancellationToken ct)
{
    // Made an array from the start, so that writing no objects sends [] and not null. Unlike in
    // IdsJson, the version is sent even when empty.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const WriteStorageObject& object : objects)
        list.push_back({{"collection", object.Collection},
                        {"key", object.Key},
                        {"value", object.Value},
                        {"version", object.Version},
                        {"permission_read", object.PermissionRead},
                        {"permission_write", object.PermissionWrite}});
    nlohmann::ordered_json body = {{"objects", std::move(list)}};
    Call call{"PUT", "storage", "", Dump(body), Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadAcks(answer);
}

Engine::Task<StorageObjects> GameServerClient::ReadStorageObjectsAsync(SessionPtr session,
                                                                       std::vector<StorageObjectId> ids,
                                                                       std::optional<RetryConfiguration> retry,
                                                                       Engine::CancellationToken ct)
{
    // Reading is a POST because the ids travel in the body.
    Call call{"POST", "storage", "", Dump(IdsJson(ids)), Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadObjects(answer);
}

Engine::Task<StorageObjectList>
GameServerClient::ListUsersStorageObjectsAsync(SessionPtr session, std::string collection, std::string userId,
                                               int limit, std::optional<std::string> cursor,
                                               std::optional<RetryConfiguration> retry, Engine::CancellationToken ct)
{
    std::string query = "user_id=" + Engine::UrlEscape::Component(userId) + "&limit=" + std::to_string(limit);
    // An empty cursor counts as none, so a caller can hand back whatever cursor text it holds
    // without testing it first.
    if (cursor && !cursor->empty())
        query += "&cursor=" + Engine::UrlEscape::Component(*cursor);
    Call call{"GET",  "storage/" + Engine::UrlEscape::Component(collection), query, std::nullopt, Auth::Session,
              session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadObjectList(answer);
}

Engine::Task<> GameServerClient::DeleteStorageObjectsAsync(SessionPtr session, std::vector<StorageObjectId> ids,
                                                           std::optional<RetryConfiguration> retry,
                                                           Engine::CancellationToken ct)
{
    // Same body as the read call; only method and path make it a delete.
    Call call{"PUT", "storage/delete", "", Dump(IdsJson(ids)), Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    co_await sending;
}

// The operator is sent as the enum's number, so the values of LeaderboardOperator are part of the
// protocol and must not be renumbered.
Engine::Task<LeaderboardRecord>
GameServerClient::WriteLeaderboardRecordAsync(SessionPtr session, std::string id, int64_t score, int64_t subscore,
                                              std::optional<std::string> metadata, LeaderboardOperator op,
                                              std::optional<RetryConfiguration> retry, Engine::CancellationToken ct)
{
    // Scores go out as decimal texts, so a 64-bit score reaches the server whole.
    nlohmann::ordered_json body = {
        {"score", std::to_string(score)}, {"subscore", std::to_string(subscore)}, {"operator", static_cast<int>(op)}};
    // Metadata that is not given is left out of the body, not sent as null.
    if (metadata)
        body["metadata"] = *metadata;
    Call call{"POST", "leaderboard/" + Engine::UrlEscape::Component(id), "", Dump(body), Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadLeaderboardRecord(answer);
}

Engine::Task<> GameServerClient::JoinTournamentAsync(SessionPtr session, std::string id,
                                                     std::optional<RetryConfiguration> retry,
                                                     Engine::CancellationToken ct)
{
    // Joining has nothing to say beyond the id in the path, so the body is a fixed empty object.
    Call call{"POST", "tournament/" + Engine::UrlEscape::Component(id) + "/join", "", "{}", Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    co_await sending;
}

Engine::Task<LeaderboardRecord>
GameServerClient::WriteTournamentRecordAsync(SessionPtr session, std::string id, int64_t score, int64_t subscore,
                                             std::optional<std::string> metadata, LeaderboardOperator op,
                                             std::optional<RetryConfiguration> retry, Engine::CancellationToken ct)
{
    // Text keeps every digit: 9007199254740993 is 2^53 + 1, which a JSON reader that holds numbers
    // as doubles would turn into 9007199254740992.
    nlohmann::ordered_json body = {
        {"score", std::to_string(score)}, {"subscore", std::to_string(subscore)}, {"operator", static_cast<int>(op)}};
    if (metadata)
        body["metadata"] = *metadata;
    // Differs from the leaderboard write in method and path; the answer has the same shape and the
    // same reader.
    Call call{"PUT", "tournament/" + Engine::UrlEscape::Component(id), "", Dump(body), Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadLeaderboardRecord(answer);
}

namespace
{
// Always begins with the limit, so every later part, including those a caller appends, can start
// with an ampersand. A limit of 20, an expiry of 1700 and an empty cursor give
// "limit=20&expiry=1700".
std::string TournamentPageQuery(std::optional<int64_t> expiry, int limit, const std::optional<std::string>& cursor)
{
    std::string query = "limit=" + std::to_string(limit);
    if (expiry)
        query += "&expiry=" + std::to_string(*expiry);
    if (cursor && !cursor->empty())
        query += "&cursor=" + Engine::UrlEscape::Component(*cursor);
    return query;
}
} // namespace

Engine::Task<TournamentRecordList> GameServerClient::ListTournamentRecordsAsync(
    SessionPtr session, std::string id, std::vector<std::string> ownerIds, std::optional<int64_t> expiry, int limit,
    std::optional<std::string> cursor, std::optional<RetryConfiguration> retry, Engine::CancellationToken ct)
{
    std::string query = TournamentPageQuery(expiry, limit, cursor);
    // The key is repeated for each owner: "a" and "b" add "&owner_ids=a&owner_ids=b". With no
    // owners nothing is added.
    for (const std::string& owner : ownerIds)
        query += "&owner_ids=" + Engine::UrlEscape::Component(owner);
    Call call{"GET", "tournament/" + Engine::UrlEscape::Component(id), query, std::nullopt, Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadTournamentRecords(answer);
}

Engine::Task<TournamentRecordList> GameServerClient::ListTournamentRecordsAroundOwnerAsync(
    SessionPtr session, std::string id, std::string ownerId, std::optional<int64_t> expiry, int limit,
    std::optional<std::string> cursor, std::optional<RetryConfiguration> retry, Engine::CancellationToken ct)
{
    // The owner is part of the path here, not of the query, and both ids are escaped one by one so
    // that the slashes between them stay separators.
    Call call{"GET",
              "tournament/" + Engine::UrlEscape::Component(id) + "/owner/" + Engine::UrlEscape::Component(ownerId),
              TournamentPageQuery(expiry, limit, cursor),
              std::nullopt,
              Auth::Session,
              session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadTournamentRecords(answer);
}

Engine::Task<TournamentList> GameServerClient::ListTournamentsAsync(SessionPtr session, int categoryStart,
                                                                    int categoryEnd, std::optional<int64_t> startTime,
                                                                    std::optional<int64_t> endTime, int limit,
                                                                    std::optional<std::string> cursor,
                                                                    std::optional<RetryConfiguration> retry,
                                                                    Engine::CancellationToken ct)
{
    std::string query = fmt::format("category_start={}&category_end={}&limit={}", categoryStart, categoryEnd, limit);
    // The times are optional and not compared with zero, so a start time of 0 is sent as a real
    // value.
    if (startTime)
        query += "&start_time=" + std::to_string(*startTime);
    if (endTime)
        query += "&end_time=" + std::to_string(*endTime);
    if (cursor && !cursor->empty())
        query += "&cursor=" + Engine::UrlEscape::Component(*cursor);
    Call call{"GET", "tournament", query, std::nullopt, Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadTournaments(answer);
}

Engine::Task<NotificationList> GameServerClient::ListNotificationsAsync(SessionPtr session, int limit,
                                                                        std::optional<std::string> cursor,
                                                                        std::optional<RetryConfiguration> retry,
                                                                        Engine::CancellationToken ct)
{
    std::string query = "limit=" + std::to_string(limit);
    // This list names its cursor parameter cacheable_cursor, unlike the other lists of this
    // client.
    if (cursor && !cursor->empty())
        query += "&cacheable_cursor=" + Engine::UrlEscape::Component(*cursor);
    Call call{"GET", "notification", query, std::nullopt, Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return GameServerAnswers::ReadNotifications(answer);
}

Engine::Task<> GameServerClient::DeleteNotificationsAsync(SessionPtr session, std::vector<std::string> ids,
                                                          std::optional<RetryConfiguration> retry,
                                                          Engine::CancellationToken ct)
{
    std::string query;
    // The empty query marks the first id, which gets no ampersand: "a" and "b" give "ids=a&ids=b".
    // With no ids the query stays empty and the request is still sent.
    for (const std::string& id : ids)
        query += (query.empty() ? "ids=" : "&ids=") + Engine::UrlEscape::Component(id);
    Call call{"DELETE", "notification", query, std::nullopt, Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    co_await sending;
}

} // namespace Platform
