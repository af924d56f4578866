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
#include "platform/gameserver/GameServerConnectionException.h"
#include "platform/gameserver/InvalidServerAnswerException.h"

#include <fmt/format.h>

#include <algorithm>

namespace Platform
{

namespace
{

nlohmann::ordered_json VariablesJson(const GameServerSession::Variables& variables)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : variables)
        json[key] = value;
    return json;
}

void RequireSession(const IGameServerClient::SessionPtr& session)
{
    if (!session)
        throw Engine::ArgumentNullException("session", "The call needs a session.");
}

// Field readers that turn a missing or mistyped field into InvalidServerAnswerException; a null text or list
// reads as an absent one.
[[noreturn]] void Refuse(const char* name, Engine::JsonFieldFault fault, const std::string& detail, const char* kind)
{
    if (fault == Engine::JsonFieldFault::Missing)
        throw InvalidServerAnswerException(fmt::format("[GameServerClient] The answer has no \"{}\".", name));
    if (fault == Engine::JsonFieldFault::OutOfRange)
        throw InvalidServerAnswerException(fmt::format("[GameServerClient] \"{}\" is out of range: {}.", name, detail));
    throw InvalidServerAnswerException(fmt::format("[GameServerClient] \"{}\" is not {}.", name, kind));
}

const nlohmann::ordered_json& Field(const nlohmann::ordered_json& json, const char* name)
{
    const nlohmann::ordered_json* member = Engine::OrderedJsonFieldReader(json).Find(name);
    if (member == nullptr)
        Refuse(name, Engine::JsonFieldFault::Missing, {}, "");
    return *member;
}

std::string Text(const nlohmann::ordered_json& json, const char* name, bool required = false)
{
    Engine::OrderedJsonFieldReader reader(json, {.NullIsAbsent = true});
    Engine::JsonFieldResult<std::string> read =
        required ? reader.Required<std::string>(name) : reader.Optional<std::string>(name, {});
    if (!read.Ok())
        Refuse(name, read.Fault, read.Detail, "a text");
    return std::move(read.Value);
}

bool Flag(const nlohmann::ordered_json& json, const char* name)
{
    Engine::JsonFieldResult<bool> read =
        Engine::OrderedJsonFieldReader(json, {.NullIsAbsent = true}).Optional(name, false);
    if (!read.Ok())
        Refuse(name, read.Fault, read.Detail, "true or false");
    return read.Value;
}

int Integer(const nlohmann::ordered_json& json, const char* name)
{
    Engine::JsonFieldResult<int> read = Engine::OrderedJsonFieldReader(json).Optional<int>(name, 0);
    if (!read.Ok())
        Refuse(name, read.Fault, read.Detail, "a whole number");
    return read.Value;
}

const nlohmann::ordered_json& List(const nlohmann::ordered_json& json, const char* name)
{
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::array();
    Engine::JsonFieldResult<const nlohmann::ordered_json*> read =
        Engine::OrderedJsonFieldReader(json, {.NullIsAbsent = true}).List(name);
    if (read.Fault == Engine::JsonFieldFault::Missing)
        return empty;
    if (!read.Ok())
        Refuse(name, read.Fault, read.Detail, "a list");
    return *read.Value;
}

// An entry of the list `name`, which must be an object: a number or text there is no record at all.
const nlohmann::ordered_json& Entry(const nlohmann::ordered_json& item, const char* name)
{
    if (!item.is_object())
        throw InvalidServerAnswerException(
            fmt::format("[GameServerClient] An entry of \"{}\" is not an object.", name));
    return item;
}

StorageObject ReadObject(const nlohmann::ordered_json& item)
{
    const nlohmann::ordered_json& json = Entry(item, "objects");
    return StorageObject{Text(json, "collection"),
                         Text(json, "key"),
                         Text(json, "value"),
                         Text(json, "version"),
                         Text(json, "user_id"),
                         Integer(json, "permission_read"),
                         Integer(json, "permission_write"),
                         Text(json, "create_time"),
                         Text(json, "update_time")};
}

// The request body as text; text that is not UTF-8 is the caller's fault, not the JSON library's.
std::string Dump(const nlohmann::ordered_json& body)
{
    try
    {
        return body.dump();
    }
    catch (const nlohmann::json::exception&)
    {
        throw Engine::ArgumentException("[GameServerClient] A value of the call is not UTF-8 text.", "body");
    }
}

nlohmann::ordered_json IdsJson(const std::vector<StorageObjectId>& ids)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StorageObjectId& id : ids)
    {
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

GameServerClient::GameServerClient(Engine::Runtime& runtime, GameServerClientOptions options)
    : _runtime(runtime), _http(Engine::HttpClient::Ensure(runtime)), _options(std::move(options))
{
}

double GameServerClient::UnixNow() const
{
    return _options.UnixNow ? _options.UnixNow() : Engine::DateTime::UtcNow().ToUnixSeconds();
}

Engine::Task<> GameServerClient::Renew(SessionPtr session)
{
    auto keepAlive = weak_from_this().lock(); // lives until the refresh ends
    std::exception_ptr failure;
    try
    {
        Engine::Task<SessionPtr> refreshing = SessionRefreshAsync(session, std::nullopt);
        SessionPtr refreshed = co_await refreshing;
        session->Update(refreshed->AuthToken(), refreshed->RefreshToken());
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    _renewals.erase(session.get());
    if (failure)
        std::rethrow_exception(failure);
}

Engine::Task<> GameServerClient::RefreshIfDue(SessionPtr session)
{
    if (!_options.AutoRefreshSession || !session || session->RefreshToken().empty() ||
        !session->HasExpired(UnixNow() + _options.AutoRefreshMarginSeconds))
        co_return;
    // Calls that overlap share one refresh: the server takes each refresh token only once.
    std::optional<Engine::Task<>> renewal;
    if (auto running = _renewals.find(session.get()); running != _renewals.end())
        renewal = running->second;
    else
    {
        renewal = Renew(session);
        if (!renewal->IsCompleted())
            _renewals.emplace(session.get(), *renewal);
    }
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

Engine::Task<nlohmann::ordered_json> GameServerClient::Send(Call call, std::optional<RetryConfiguration> retry,
                                                            Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    if (call.Authorization == Auth::Session && call.Refresh)
    {
        Engine::Task<> refreshing = RefreshIfDue(call.Session);
        co_await refreshing;
    }
    const RetryConfiguration policy = retry.value_or(_options.DefaultRetry);
    double delay = policy.BaseDelaySeconds;
    for (int attempt = 1;; ++attempt)
    {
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
        if (attempt >= policy.MaxAttempts || !MayPass(failure))
            std::rethrow_exception(failure);
        Engine::Task<> waiting = Engine::DelayRealtime(_runtime.Tasks(), std::min(delay, policy.MaxDelaySeconds), ct);
        co_await waiting;
        delay *= 2.0;
    }
}

std::string GameServerClient::BaseUrl() const
{
    return fmt::format("{}://{}:{}/v2/", _options.Scheme, _options.Host, _options.Port);
}

Engine::Task<nlohmann::ordered_json> GameServerClient::SendOnce(const Call& call, Engine::CancellationToken ct)
{
    Engine::HttpRequest request;
    request.Method = call.Method == "GET"    ? Engine::HttpMethod::Get
                     : call.Method == "PUT"  ? Engine::HttpMethod::Put
                     : call.Method == "POST" ? Engine::HttpMethod::Post
                                             : Engine::HttpMethod::Delete;
    request.Url = BaseUrl() + call.Path + (call.Query.empty() ? std::string() : "?" + call.Query);
    request.TimeoutSeconds = _options.TimeoutSeconds;
    request.ConnectTimeoutSeconds = _options.TimeoutSeconds;
    request.Headers.push_back({"Accept", "application/json"});
    // The server answers in JSON documents well inside the default limit, and never redirects.
    request.MaxBodyBytes = Engine::HttpRequest::DefaultMaxBodyBytes;
    request.FollowRedirects = false;
    if (call.Body)
    {
        request.Headers.push_back({"Content-Type", "application/json; charset=utf-8"});
        request.Body = *call.Body;
    }
    if (call.Authorization == Auth::ServerKey)
        request.Headers.push_back({"Authorization", "Basic " + Engine::Base64::Encode(_options.ServerKey + ":")});
    else
    {
        RequireSession(call.Session);
        request.Headers.push_back({"Authorization", "Bearer " + call.Session->AuthToken()});
    }

    Engine::Task<Engine::HttpResponse> sending = _http.Send(std::move(request), ct);
    Engine::HttpResponse response = co_await sending;
    // A transfer broken off mid-answer is an answer that cannot be used, not an absent one.
    if (response.Error == Engine::HttpError::Transport)
        throw InvalidServerAnswerException(
            fmt::format("[GameServerClient] The answer to {} was cut off: {}", call.Path, response.ErrorText));
    if (response.Error == Engine::HttpError::TooLarge)
        throw InvalidServerAnswerException(fmt::format("[GameServerClient] The answer to {} is longer than {} bytes.",
                                                       call.Path, Engine::HttpRequest::DefaultMaxBodyBytes));
    if (response.Error != Engine::HttpError::None)
        throw GameServerConnectionException(fmt::format("[GameServerClient] No answer from the game server ({}): {}",
                                                        Engine::HttpResponse::ErrorName(response.Error),
                                                        response.ErrorText));
    if (!response.Succeeded())
    {
        nlohmann::ordered_json error = nlohmann::ordered_json::parse(response.Body, nullptr, false);
        // An error body that is not the server's own shape (a proxy's page, say) is told by its status and
        // length only: its text is nobody's message.
        Engine::OrderedJsonFieldReader fields(error);
        Engine::JsonFieldResult<std::string> message = fields.Required<std::string>("message");
        throw ApiResponseException(response.StatusCode,
                                   message.Ok()
                                       ? message.Value
                                       : fmt::format("[GameServerClient] {} answered {} with {} bytes that are "
                                                     "not an error of the server.",
                                                     call.Path, response.StatusCode, response.Body.size()),
                                   fields.Optional<int>("code", -1).Value);
    }
    if (response.Body.empty())
        co_return nlohmann::ordered_json();
    nlohmann::ordered_json answer = nlohmann::ordered_json::parse(response.Body, nullptr, false);
    if (answer.is_discarded())
        throw InvalidServerAnswerException(fmt::format("[GameServerClient] The answer to {} is not JSON ({} bytes).",
                                                       call.Path, response.Body.size()));
    co_return answer;
}

Engine::Task<IGameServerClient::SessionPtr>
GameServerClient::Authenticate(std::string path, nlohmann::ordered_json body, Engine::CancellationToken ct)
{
    Call call{"POST", std::move(path), "", Dump(body), Auth::ServerKey, nullptr};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), std::nullopt, ct);
    nlohmann::ordered_json answer = co_await sending;
    std::string token = Text(answer, "token", true);
    std::string refreshToken = Text(answer, "refresh_token");
    bool created = Flag(answer, "created");
    try
    {
        co_return std::make_shared<GameServerSession>(token, refreshToken, created);
    }
    catch (const std::exception&)
    {
        throw InvalidServerAnswerException("[GameServerClient] The server sent a session token it cannot read.",
                                           std::current_exception());
    }
}

Engine::Task<IGameServerClient::SessionPtr>
GameServerClient::AuthenticateDeviceAsync(std::string deviceId, std::optional<std::string> username, bool create,
                                          Variables variables, Engine::CancellationToken ct)
{
    nlohmann::ordered_json body = {{"id", deviceId}, {"vars", VariablesJson(variables)}};
    if (username)
        body["username"] = *username;
    std::string path = std::string("account/authenticate/device?create=") + (create ? "true" : "false");
    Engine::Task<SessionPtr> authenticating = Authenticate(std::move(path), std::move(body), ct);
    co_return co_await authenticating;
}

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
    RequireSession(session);
    nlohmann::ordered_json body = {{"token", session->RefreshToken()}};
    if (variables)
        body["vars"] = VariablesJson(*variables);
    Engine::Task<SessionPtr> refreshing = Authenticate("account/session/refresh", std::move(body), ct);
    co_return co_await refreshing;
}

Engine::Task<> GameServerClient::SessionLogoutAsync(SessionPtr session, Engine::CancellationToken ct)
{
    RequireSession(session);
    nlohmann::ordered_json body = {{"token", session->AuthToken()}, {"refresh_token", session->RefreshToken()}};
    Call call{"POST", "session/logout", "", Dump(body), Auth::Session, session, false};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), std::nullopt, ct);
    co_await sending;
}

Engine::Task<std::shared_ptr<GameServerAccount>>
GameServerClient::GetAccountAsync(SessionPtr session, std::optional<RetryConfiguration> retry,
                                  Engine::CancellationToken ct)
{
    Call call{"GET", "account", "", std::nullopt, Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    auto account = std::make_shared<GameServerAccount>();
    if (answer.is_object() && answer.contains("user") && !answer["user"].is_null())
    {
        const nlohmann::ordered_json& user = Field(answer, "user");
        account->UserRecord = std::make_shared<GameServerAccount::User>(
            GameServerAccount::User{Text(user, "id", true), Text(user, "username"), Text(user, "display_name"),
                                    Text(user, "metadata"), Text(user, "google_id")});
    }
    for (const nlohmann::ordered_json& device : List(answer, "devices"))
        account->Devices.push_back({Text(Entry(device, "devices"), "id", true)});
    co_return account;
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
    Call call{"POST", "rpc/" + Engine::UrlEscape::Component(id), "", payload, Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    co_return RpcResult{Text(answer, "id"), Text(answer, "payload")};
}

Engine::Task<StorageObjectAcks> GameServerClient::WriteStorageObjectsAsync(SessionPtr session,
                                                                           std::vector<WriteStorageObject> objects,
                                                                           std::optional<RetryConfiguration> retry,
                                                                           Engine::CancellationToken ct)
{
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
    StorageObjectAcks acks;
    for (const nlohmann::ordered_json& item : List(answer, "acks"))
    {
        const nlohmann::ordered_json& ack = Entry(item, "acks");
        acks.Acks.push_back({Text(ack, "collection"), Text(ack, "key"), Text(ack, "version"), Text(ack, "user_id"),
                             Text(ack, "create_time"), Text(ack, "update_time")});
    }
    co_return acks;
}

Engine::Task<StorageObjects> GameServerClient::ReadStorageObjectsAsync(SessionPtr session,
                                                                       std::vector<StorageObjectId> ids,
                                                                       std::optional<RetryConfiguration> retry,
                                                                       Engine::CancellationToken ct)
{
    Call call{"POST", "storage", "", Dump(IdsJson(ids)), Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    StorageObjects objects;
    for (const nlohmann::ordered_json& object : List(answer, "objects"))
        objects.Objects.push_back(ReadObject(object));
    co_return objects;
}

Engine::Task<StorageObjectList>
GameServerClient::ListUsersStorageObjectsAsync(SessionPtr session, std::string collection, std::string userId,
                                               int limit, std::optional<std::string> cursor,
                                               std::optional<RetryConfiguration> retry, Engine::CancellationToken ct)
{
    std::string query = "user_id=" + Engine::UrlEscape::Component(userId) + "&limit=" + std::to_string(limit);
    if (cursor && !cursor->empty())
        query += "&cursor=" + Engine::UrlEscape::Component(*cursor);
    Call call{"GET",  "storage/" + Engine::UrlEscape::Component(collection), query, std::nullopt, Auth::Session,
              session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    nlohmann::ordered_json answer = co_await sending;
    StorageObjectList page;
    for (const nlohmann::ordered_json& object : List(answer, "objects"))
        page.Objects.push_back(ReadObject(object));
    page.Cursor = Text(answer, "cursor");
    co_return page;
}

Engine::Task<> GameServerClient::DeleteStorageObjectsAsync(SessionPtr session, std::vector<StorageObjectId> ids,
                                                           std::optional<RetryConfiguration> retry,
                                                           Engine::CancellationToken ct)
{
    Call call{"PUT", "storage/delete", "", Dump(IdsJson(ids)), Auth::Session, session};
    Engine::Task<nlohmann::ordered_json> sending = Send(std::move(call), retry, ct);
    co_await sending;
}

} // namespace Platform
