/*
 * Plays a game backend from memory over loopback HTTP, with a socket for pushes: accounts and
 * sessions, versioned storage, RPCs, leaderboards, tournaments and notifications. Requests reach
 * their handler through Serve, which first hands out the answers a test queued with FailNext.
 * Apart from sign-in and refresh, handlers turn the bearer token into a user id with UserOf, then
 * read or change the same maps that the test-facing methods fill and inspect. Those maps are
 * guarded by _mutex; helpers such as UserOf, SessionAnswer, Ranking and RecordAnswer take no lock
 * and rely on their caller holding it.
 */
#include "support/LoopbackGameServer.h"

#include "engine/core/time/DateTime.h"
#include "engine/serialization/Base64.h"
#include "engine/web/UrlEscape.h"

#include <fmt/format.h>

#include <algorithm>

namespace TestSupport
{

namespace
{

// The body repeats the failure as a message and a code that is separate from the HTTP status.
// Callers here keep fixed pairs: 400 goes with 3, 401 with 16, 404 with 5 and 409 with 6.
LoopbackResponse Error(int status, const std::string& message, int code)
{
    return LoopbackResponse::Json(nlohmann::ordered_json{{"message", message}, {"code", code}}.dump(), status);
}

// Never throws on malformed text: parsing with exceptions off gives a discarded value, and an
// empty body gives null. Both fail is_object(), so handlers must make that check before they look
// up a field.
nlohmann::ordered_json BodyOf(const LoopbackRequest& request)
{
    return request.Body.empty() ? nlohmann::ordered_json()
                                : nlohmann::ordered_json::parse(request.Body, nullptr, false);
}

// Unix time in seconds, the unit shared by token lifetimes, the exp claim and the expiry that
// UserOf compares with.
double Now()
{
    return Engine::DateTime::UtcNow().ToUnixSeconds();
}

std::string NowText()
{
    return Engine::DateTime::UtcNow().ToIsoString();
}

} // namespace

// The handlers and the socket callback capture this, so they work on this very object and must not
// run once it is gone.
LoopbackGameServer::LoopbackGameServer(std::string serverKey, LoopbackHttpServer::Scheme scheme)
    : _serverKey(std::move(serverKey)), _http(scheme),
      _socket(
          [this](const std::string& authorization)
          {
              // The socket hands over only the authorization text. Wrapping it in a request lets
              // UserOf apply the same token and expiry rules to sockets as to HTTP calls; an empty
              // result means that no user matches.
              LoopbackRequest request;
              request.Headers.push_back({"Authorization", authorization});
              std::lock_guard lock(_mutex);
              return UserOf(request);
          })
{
    Serve("POST", "/v2/account/authenticate/device", [this](const auto& r) { return Authenticate(r, "device"); });
    Serve("POST", "/v2/account/authenticate/google", [this](const auto& r) { return Authenticate(r, "google"); });
    Serve("POST", "/v2/account/session/refresh", [this](const auto& r) { return Refresh(r); });
    Serve("POST", "/v2/session/logout", [this](const auto& r) { return Logout(r); });
    Serve("GET", "/v2/account", [this](const auto& r) { return AccountAnswer(r); });
    Serve("POST", "/v2/account/link/google", [this](const auto& r) { return LinkGoogle(r); });
    Serve("POST", "/v2/account/unlink/device", [this](const auto& r) { return UnlinkDevice(r); });
    Serve("PUT", "/v2/storage", [this](const auto& r) { return Write(r); });
    Serve("POST", "/v2/storage", [this](const auto& r) { return Read(r); });
    Serve("PUT", "/v2/storage/delete", [this](const auto& r) { return Delete(r); });
    ServeAccountNames();
    ServeNotifications();
}

// Registers a route whose handler can be pre-empted by queued faults. Faults are looked up by path
// alone, so one queued for /v2/storage is used up by whichever comes first, a PUT or a POST.
void LoopbackGameServer::Serve(const std::string& method, const std::string& path,
                               std::function<LoopbackResponse(const LoopbackRequest&)> handler)
{
    _http.Route(method, path,
                [this, path, handler = std::move(handler)](const LoopbackRequest& request)
                {
                    {
                        // The lock covers only the fault queue and ends before the handler runs,
                        // because handlers take _mutex themselves. A queued answer returns at
                        // once, so the request changes no state and its token is not checked.
                        std::lock_guard lock(_mutex);
                        auto fault = _faults.find(path);
                        if (fault != _faults.end() && !fault->second.empty())
                        {
                            LoopbackResponse answer = fault->second.front();
                            fault->second.pop_front();
                            return answer;
                        }
                    }
                    return handler(request);
                });
}

// Affects sessions issued from now on. Tokens already handed out keep the expiry they were stored
// with.
void LoopbackGameServer::SetTokenLifetime(double seconds)
{
    std::lock_guard lock(_mutex);
    _tokenLifetime = seconds;
}

// Needs _mutex held and an existing account, since at() throws for an unknown id. The result has
// the three dotted parts of a JWT, so a client can decode the user, name, expiry and vars from the
// middle one. The last part is no signature but a counter value, which keeps two tokens with equal
// claims apart.
std::string LoopbackGameServer::IssueToken(const std::string& userId, double lifetime,
                                           const nlohmann::ordered_json& vars)
{
    const Account& account = _accounts.at(userId);
    // The name is fixed when the token is made: a later Rename does not change the usn claim of
    // tokens already issued.
    nlohmann::ordered_json claims = {
        {"uid", userId}, {"usn", account.Username}, {"exp", Now() + lifetime}, {"vrs", vars}};
    std::string token = Engine::Base64::Encode(R"({"alg":"none"})", Engine::Base64::Alphabet::UrlSafe, false) + "." +
                        Engine::Base64::Encode(claims.dump(), Engine::Base64::Alphabet::UrlSafe, false) + ".loopback" +
                        std::to_string(_nextId++);
    // UserOf trusts this entry alone and never decodes the token text, so a token that was not
    // stored here is refused however well formed it is.
    _authTokens[token] = {userId, Now() + lifetime};
    return token;
}

// Ignores _tokenLifetime. A zero or negative secondsFromNow gives a token that is expired from the
// start, for example -10 for one that ran out ten seconds ago. No refresh token comes with it.
std::string LoopbackGameServer::MakeAuthToken(const std::string& userId, double secondsFromNow)
{
    std::lock_guard lock(_mutex);
    return IssueToken(userId, secondsFromNow, nlohmann::ordered_json::object());
}

// Auth tokens are left alone, so a client keeps working until its current one expires and is
// turned away only when it tries to refresh.
void LoopbackGameServer::RevokeRefreshTokens()
{
    std::lock_guard lock(_mutex);
    _refreshTokens.clear();
}

// Answers are appended behind those already waiting for the path and are used once each, in order.
// With two queued, the next two requests get them and the third reaches the real handler. The path
// must be spelled as it was registered, with escaped ids and no query.
void LoopbackGameServer::FailNext(const std::string& path, std::vector<LoopbackResponse> answers)
{
    std::lock_guard lock(_mutex);
    for (LoopbackResponse& answer : answers)
        _faults[path].push_back(std::move(answer));
}

// The function is stored under the plain id while the route carries the escaped one. Rpc looks the
// function up on each call, so adding the same id again replaces what later calls run.
void LoopbackGameServer::AddRpc(const std::string& id, RpcFunction function)
{
    {
        std::lock_guard lock(_mutex);
        _rpcs[id] = std::move(function);
    }
    Serve("POST", "/v2/rpc/" + Engine::UrlEscape::Component(id), [this, id](const auto& r) { return Rpc(id, r); });
}

// Returns a copy taken under the lock, which later requests do not change. An unknown device gives
// a default Account rather than an error, so tests can tell by its empty fields.
LoopbackGameServer::Account LoopbackGameServer::FindAccountByDevice(const std::string& deviceId) const
{
    std::lock_guard lock(_mutex);
    auto owner = _deviceOwners.find(deviceId);
    return owner == _deviceOwners.end() ? Account{} : _accounts.at(owner->second);
}

LoopbackGameServer::Account LoopbackGameServer::GetAccount(const std::string& userId) const
{
    std::lock_guard lock(_mutex);
    auto it = _accounts.find(userId);
    return it == _accounts.end() ? Account{} : it->second;
}

// The account must exist: at() throws std::out_of_range for an unknown user instead of creating
// one.
void LoopbackGameServer::SetMetadata(const std::string& userId, std::string metadata)
{
    std::lock_guard lock(_mutex);
    _accounts.at(userId).Metadata = std::move(metadata);
}

// A device is recorded twice, and both places have to agree: Authenticate finds the account
// through _deviceOwners, while AccountAnswer and UnlinkDevice read the account's own Devices list.
void LoopbackGameServer::AddDevice(const std::string& userId, const std::string& deviceId)
{
    std::lock_guard lock(_mutex);
    _accounts.at(userId).Devices.push_back(deviceId);
    _deviceOwners[deviceId] = userId;
}

size_t LoopbackGameServer::AccountCount() const
{
    std::lock_guard lock(_mutex);
    return _accounts.size();
}

// Needs _mutex held. Every session gets a new refresh token and a new auth token; the counter in
// the refresh token keeps it unique even when the same user signs in repeatedly.
nlohmann::ordered_json LoopbackGameServer::SessionAnswer(const std::string& userId, bool created,
                                                         const nlohmann::ordered_json& vars)
{
    std::string refresh = fmt::format("refresh-{}-{}", userId, _nextId++);
    _refreshTokens[refresh] = userId;
    return {{"token", IssueToken(userId, _tokenLifetime, vars)}, {"refresh_token", refresh}, {"created", created}};
}

// Gives the id of the user whose token the request carries, or an empty string when the header is
// missing, is not a Bearer one, or names a token that is unknown or expired. Callers hold _mutex
// and must treat empty as signed out. A token stops counting at the exact second of its expiry,
// not after it.
std::string LoopbackGameServer::UserOf(const LoopbackRequest& request)
{
    std::optional<std::string> header = request.Header("Authorization");
    if (!header || header->rfind("Bearer ", 0) != 0)
        return {};
    // Seven characters are skipped, the length of "Bearer " with its space.
    std::string token = header->substr(7);
    auto it = _authTokens.find(token);
    if (it == _authTokens.end() || Now() >= it->second.second)
        return {};
    return it->second.first;
}

// Serves both ways to sign in; kind chooses the body field and the owner map. It is guarded by the
// server key instead of a bearer token, as the caller has no session yet.
LoopbackResponse LoopbackGameServer::Authenticate(const LoopbackRequest& request, const std::string& kind)
{
    // HTTP Basic credentials are "user:password" in Base64. The server key stands as the user name
    // with an empty password, hence the trailing colon. A missing header compares unequal as well
    // and gets the 401.
    std::string expected = "Basic " + Engine::Base64::Encode(_serverKey + ":");
    if (request.Header("Authorization") != expected)
        return Error(401, "Server key invalid", 16);
    nlohmann::ordered_json body = BodyOf(request);
    if (!body.is_object())
        return Error(400, "Bad request body", 3);
    // Without create=true in the query an unknown credential gets a 404 and nothing is stored,
    // which lets a client ask whether an account exists.
    bool create = request.Query.find("create=true") != std::string::npos;
    // A missing field becomes an empty string and fails the length check below, as does a
    // credential of five characters; six is the shortest accepted.
    std::string credential = kind == "device" ? body.value("id", "") : body.value("token", "");
    if (credential.size() < 6)
        return Error(400, "Invalid credential", 3);
    // Anything other than an object is replaced by an empty one, so the vrs claim of the token is
    // an object in every case.
    nlohmann::ordered_json vars =
        body.contains("vars") && body["vars"].is_object() ? body["vars"] : nlohmann::ordered_json::object();

    std::lock_guard lock(_mutex);
    // Device ids and Google tokens live in separate maps, so the same text used for both kinds can
    // belong to two different accounts. For Google, the token text itself serves as the identity.
    auto& owners = kind == "device" ? _deviceOwners : _googleOwners;
    auto owner = owners.find(credential);
    bool created = false;
    std::string userId;
    if (owner != owners.end())
        userId = owner->second;
    else
    {
        if (!create)
            return Error(404, "User account not found.", 5);
        // The id takes the current counter and moves it on, and the default name below reads it
        // after that step. With _nextId at 7 the account is user-7 and its name player8, unless
        // the body brings a username.
        userId = fmt::format("user-{}", _nextId++);
        Account account;
        account.Id = userId;
        account.Username = body.value("username", fmt::format("player{}", _nextId));
        if (kind == "device")
            account.Devices.push_back(credential);
        else
            account.GoogleId = credential;
        _accounts[userId] = account;
        owners[credential] = userId;
        created = true;
    }
    return LoopbackResponse::Json(SessionAnswer(userId, created, vars).dump());
}

// Swaps a refresh token for a new session. No bearer token is asked for, since it has usually
// expired by the time a client comes here.
LoopbackResponse LoopbackGameServer::Refresh(const LoopbackRequest& request)
{
    nlohmann::ordered_json body = BodyOf(request);
    std::string token = body.is_object() ? body.value("token", "") : "";
    std::lock_guard lock(_mutex);
    auto it = _refreshTokens.find(token);
    if (it == _refreshTokens.end())
        return Error(401, "Refresh token invalid or expired.", 16);
    // The id is copied first because erasing the entry invalidates the iterator. Erasing makes a
    // refresh token good for one use: sending it a second time gets the 401 above, and the client
    // has to go on with the new one.
    std::string userId = it->second;
    _refreshTokens.erase(it);
    // The vars come from this request alone. Those of the earlier session are not carried over, so
    // a client that wants to keep them must send them again.
    nlohmann::ordered_json vars =
        body.contains("vars") && body["vars"].is_object() ? body["vars"] : nlohmann::ordered_json::object();
    return LoopbackResponse::Json(SessionAnswer(userId, false, vars).dump());
}

LoopbackResponse LoopbackGameServer::Logout(const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    if (UserOf(request).empty())
        return Error(401, "Auth token invalid", 16);
    nlohmann::ordered_json body = BodyOf(request);
    if (body.is_object())
    {
        // The tokens to drop are those named in the body, not the one in the header. A missing or
        // unknown token erases nothing, and the answer is still a success.
        _authTokens.erase(body.value("token", ""));
        _refreshTokens.erase(body.value("refresh_token", ""));
    }
    return LoopbackResponse::Json("{}");
}

LoopbackResponse LoopbackGameServer::AccountAnswer(const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    std::string userId = UserOf(request);
    if (userId.empty())
        return Error(401, "Auth token invalid", 16);
    const Account& account = _accounts.at(userId);
    nlohmann::ordered_json devices = nlohmann::ordered_json::array();
    for (const std::string& id : account.Devices)
        devices.push_back({{"id", id}});
    nlohmann::ordered_json user = {{"id", account.Id},
                                   {"username", account.Username},
                                   {"metadata", account.Metadata},
                                   {"google_id", account.GoogleId}};
    return LoopbackResponse::Json(nlohmann::ordered_json{{"user", user}, {"devices", devices}}.dump());
}

// Every check comes before the first change, so a refused link leaves both the map and the account
// as they were.
LoopbackResponse LoopbackGameServer::LinkGoogle(const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    std::string userId = UserOf(request);
    if (userId.empty())
        return Error(401, "Auth token invalid", 16);
    nlohmann::ordered_json body = BodyOf(request);
    std::string token = body.is_object() ? body.value("token", "") : "";
    if (token.empty())
        return Error(400, "Google token is required", 3);
    // Any existing owner counts, the caller included: linking the same token twice gives a 409 the
    // second time.
    if (_googleOwners.count(token) != 0)
        return Error(409, "Google ID is already in use.", 6);
    _googleOwners[token] = userId;
    _accounts.at(userId).GoogleId = token;
    return LoopbackResponse::Json("{}");
}

// Searches only the caller's own devices, so an id that belongs to another account gets the same
// 404 as an unknown one.
LoopbackResponse LoopbackGameServer::UnlinkDevice(const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    std::string userId = UserOf(request);
    if (userId.empty())
        return Error(401, "Auth token invalid", 16);
    nlohmann::ordered_json body = BodyOf(request);
    std::string id = body.is_object() ? body.value("id", "") : "";
    auto& devices = _accounts.at(userId).Devices;
    auto it = std::find(devices.begin(), devices.end(), id);
    if (it == devices.end())
        return Error(404, "Device not linked", 5);
    devices.erase(it);
    // Forgetting the owner as well means that the device no longer signs in to this account; with
    // create=true it would get a fresh one.
    _deviceOwners.erase(id);
    return LoopbackResponse::Json("{}");
}

LoopbackResponse LoopbackGameServer::Rpc(const std::string& id, const LoopbackRequest& request)
{
    // The function is copied out under the lock and called after it is released. It can therefore
    // use this server's public methods, such as GetAccount or PutNotification, which take _mutex
    // themselves.
    RpcFunction function;
    std::string userId;
    {
        std::lock_guard lock(_mutex);
        userId = UserOf(request);
        if (userId.empty())
            return Error(401, "Auth token invalid", 16);
        function = _rpcs.at(id);
    }
    std::string reply = function(userId, request.Body);
    // The reply travels as a string inside the answer. A function that returns JSON text has it
    // escaped there, and the client must parse the payload a second time.
    return LoopbackResponse::Json(nlohmann::ordered_json{{"id", id}, {"payload", reply}}.dump());
}

// The collection is part of the list path, so each one needs its own route. The set lets the first
// write register it and turns later calls into nothing.
void LoopbackGameServer::ServeCollection(const std::string& collection)
{
    if (!_servedCollections.insert(collection).second)
        return;
    Serve("GET", "/v2/storage/" + Engine::UrlEscape::Component(collection),
          [this, collection](const auto& r) { return List(collection, r); });
}

LoopbackResponse LoopbackGameServer::Write(const LoopbackRequest& request)
{
    // Names are collected while the lock is held and their routes registered after it ends, before
    // the answer is returned. A client that lists right after its write thus finds the route in
    // place.
    std::vector<std::string> collections;
    LoopbackResponse answer;
    {
        std::lock_guard lock(_mutex);
        std::string userId = UserOf(request);
        if (userId.empty())
            return Error(401, "Auth token invalid", 16);
        nlohmann::ordered_json body = BodyOf(request);
        if (!body.is_object() || !body.contains("objects") || !body["objects"].is_array())
            return Error(400, "Bad request body", 3);
        nlohmann::ordered_json acks = nlohmann::ordered_json::array();
        for (const nlohmann::ordered_json& object : body["objects"])
        {
            std::string collection = object.value("collection", "");
            std::string key = object.value("key", "");
            // The user id is part of the key, so two players can store the same collection and key
            // without touching each other's object.
            auto slot = std::make_tuple(collection, userId, key);
            std::string created = NowText();
            if (auto old = _storage.find(slot); old != _storage.end())
            {
                // A version makes the write conditional: it must equal the stored one, so a client
                // that read v4 is refused once another write has made it v5. An empty or missing
                // version overwrites whatever is there.
                std::string expected = object.value("version", "");
                if (!expected.empty() && expected != old->second.value("version", ""))
                    return Error(400, "Storage write rejected - version check failed.", 3);
                // An overwrite keeps the first creation time; only the update time and the version
                // move on.
                created = old->second.value("create_time", created);
            }
            // Versions come from the counter shared with ids and tokens, so they never repeat but
            // may skip numbers between two writes. Clients can compare them for equality only.
            std::string version = fmt::format("v{}", _nextId++);
            nlohmann::ordered_json stored = {{"collection", collection},
                                             {"key", key},
                                             {"value", object.value("value", "")},
                                             {"version", version},
                                             {"user_id", userId},
                                             {"permission_read", object.value("permission_read", 1)},
                                             {"permission_write", object.value("permission_write", 1)},
                                             {"create_time", created},
                                             {"update_time", NowText()}};
            _storage[slot] = stored;
            acks.push_back({{"collection", collection},
                            {"key", key},
                            {"version", version},
                            {"user_id", userId},
                            {"create_time", created},
                            {"update_time", stored["update_time"]}});
            collections.push_back(collection);
        }
        answer = LoopbackResponse::Json(nlohmann::ordered_json{{"acks", acks}}.dump());
    }
    for (const std::string& collection : collections)
        ServeCollection(collection);
    return answer;
}

LoopbackResponse LoopbackGameServer::Read(const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    std::string userId = UserOf(request);
    if (userId.empty())
        return Error(401, "Auth token invalid", 16);
    nlohmann::ordered_json body = BodyOf(request);
    if (!body.is_object() || !body.contains("object_ids") || !body["object_ids"].is_array())
        return Error(400, "Bad request body", 3);
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const nlohmann::ordered_json& id : body["object_ids"])
    {
        // An id without user_id means the caller's own object. Objects that do not exist are left
        // out of the answer without an error, so the result can be shorter than the request and
        // has to be matched by key, not by position.
        std::string owner = id.value("user_id", "");
        auto it = _storage.find({id.value("collection", ""), owner.empty() ? userId : owner, id.value("key", "")});
        if (it != _storage.end())
            objects.push_back(it->second);
    }
    return LoopbackResponse::Json(nlohmann::ordered_json{{"objects", objects}}.dump());
}

// Lists the caller's own objects in one collection, page by page. The cursor is the number of
// matching objects to skip, written as text.
LoopbackResponse LoopbackGameServer::List(const std::string& collection, const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    std::string userId = UserOf(request);
    if (userId.empty())
        return Error(401, "Auth token invalid", 16);
    size_t limit = 100;
    size_t offset = 0;
    std::string owner = userId;
    // Runs to start <= size so that the last pair, which has no & behind it, is handled too. After
    // it start is size + 1 and the loop ends; an empty query yields one empty pair that matches
    // nothing.
    for (size_t start = 0; start <= request.Query.size();)
    {
        size_t end = request.Query.find('&', start);
        if (end == std::string::npos)
            end = request.Query.size();
        std::string pair = request.Query.substr(start, end - start);
        if (pair.rfind("limit=", 0) == 0)
            limit = std::stoul(pair.substr(6));
        else if (pair.rfind("cursor=", 0) == 0)
            offset = std::stoul(pair.substr(7));
        start = end + 1;
    }
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    // index counts matching objects, skipped ones included. With five objects and a limit of 2,
    // the third match finds the page full when index is already 3, so next is 2. The following
    // page starts at 2 and leaves 4 as its cursor; the last holds one object and has no cursor.
    size_t index = 0;
    size_t next = 0;
    for (const auto& [slot, object] : _storage)
    {
        if (std::get<0>(slot) != collection || std::get<1>(slot) != owner)
            continue;
        if (index++ < offset)
            continue;
        if (objects.size() == limit)
        {
            next = index - 1;
            break;
        }
        objects.push_back(object);
    }
    nlohmann::ordered_json answer = {{"objects", objects}};
    // Zero stands for "nothing left". With a positive limit it cannot be a real position, as at
    // least one object comes before the point where a page fills up.
    if (next != 0)
        answer["cursor"] = std::to_string(next);
    return LoopbackResponse::Json(answer.dump());
}

LoopbackResponse LoopbackGameServer::Delete(const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    std::string userId = UserOf(request);
    if (userId.empty())
        return Error(401, "Auth token invalid", 16);
    nlohmann::ordered_json body = BodyOf(request);
    if (!body.is_object() || !body.contains("object_ids") || !body["object_ids"].is_array())
        return Error(400, "Bad request body", 3);
    // Only the caller's own objects can go, since the slot is built from the token's user and not
    // from the body. Erasing a slot that does not exist does nothing, so repeating a delete
    // succeeds.
    for (const nlohmann::ordered_json& id : body["object_ids"])
        _storage.erase({id.value("collection", ""), userId, id.value("key", "")});
    return LoopbackResponse::Json("{}");
}

namespace
{
// The query's values of `key`, unescaped enough for the ids and cursors tests use.
std::vector<std::string> QueryValues(const std::string& query, const std::string& key)
{
    // A key may occur several times and each value is kept in order: owner_ids=a&owner_ids=b gives
    // a and b. No match gives an empty list, which callers take as their cue for a default.
    std::vector<std::string> values;
    for (size_t start = 0; start <= query.size();)
    {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        std::string pair = query.substr(start, end - start);
        // The = is part of the comparison, so asking for "limit" does not pick up a key that
        // merely starts with it.
        if (pair.rfind(key + "=", 0) == 0)
        {
            std::string value;
            std::string escaped = pair.substr(key.size() + 1);
            // Turns %XX into one byte: a%3Ab becomes a:b. A % with fewer than two characters
            // behind it is copied as it stands, and + stays a plus sign.
            for (size_t i = 0; i < escaped.size(); ++i)
                if (escaped[i] == '%' && i + 2 < escaped.size())
                {
                    value += static_cast<char>(std::stoi(escaped.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                }
                else
                    value += escaped[i];
            values.push_back(value);
        }
        start = end + 1;
    }
    return values;
}
} // namespace

// The bare lookup below creates an empty board, or keeps the records of one that exists.
void LoopbackGameServer::AddLeaderboard(const std::string& id)
{
    {
        std::lock_guard lock(_mutex);
        _leaderboards[id];
    }
    Serve("POST", "/v2/leaderboard/" + Engine::UrlEscape::Component(id),
          [this, id](const auto& r) { return WriteLeaderboardRecord(id, r); });
}

std::map<std::string, nlohmann::ordered_json> LoopbackGameServer::LeaderboardRecords(const std::string& id) const
{
    std::lock_guard lock(_mutex);
    auto board = _leaderboards.find(id);
    return board == _leaderboards.end() ? std::map<std::string, nlohmann::ordered_json>{} : board->second;
}

// The newest post replaces the player's record without comparing scores. The operator is only
// stored, so a test can check through LeaderboardRecords what the client sent.
LoopbackResponse LoopbackGameServer::WriteLeaderboardRecord(const std::string& id, const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    std::string userId = UserOf(request);
    if (userId.empty())
        return Error(401, "Auth token invalid", 16);
    nlohmann::ordered_json body = BodyOf(request);
    // The score has to arrive as a JSON string; a plain number is refused.
    if (!body.is_object() || !body.contains("score") || !body["score"].is_string())
        return Error(400, "Bad request body", 3);
    nlohmann::ordered_json record = {{"leaderboard_id", id},
                                     {"owner_id", userId},
                                     {"username", _accounts[userId].Username},
                                     {"score", body["score"]},
                                     {"subscore", body.value("subscore", "0")},
                                     {"operator", body.value("operator", 0)}};
    if (body.contains("metadata"))
        record["metadata"] = body["metadata"];
    _leaderboards[id][userId] = record;
    return LoopbackResponse::Json(record.dump());
}

// Replaces the settings but keeps members and records, so records may be put in before the
// tournament is described. Settings go out to clients as given, except for operator and
// join_required, which steer WriteTournamentRecord.
void LoopbackGameServer::AddTournament(const std::string& id, nlohmann::ordered_json tournament)
{
    {
        std::lock_guard lock(_mutex);
        _tournaments[id].Settings = std::move(tournament);
    }
    std::string path = "/v2/tournament/" + Engine::UrlEscape::Component(id);
    Serve("POST", path + "/join", [this, id](const auto& r) { return JoinTournament(id, r); });
    Serve("PUT", path, [this, id](const auto& r) { return WriteTournamentRecord(id, r); });
    Serve("GET", path, [this, id](const auto& r) { return ListTournamentRecords(id, "", r); });
    // This path holds no id and its handler lists every tournament, so it is the same route
    // whichever tournament is added.
    Serve("GET", "/v2/tournament", [this](const auto& r) { return ListTournaments(r); });
}

std::map<std::string, nlohmann::ordered_json> LoopbackGameServer::TournamentRecords(const std::string& id) const
{
    std::lock_guard lock(_mutex);
    auto tournament = _tournaments.find(id);
    return tournament == _tournaments.end() ? std::map<std::string, nlohmann::ordered_json>{}
                                            : tournament->second.Records;
}

std::set<std::string> LoopbackGameServer::TournamentMembers(const std::string& id) const
{
    std::lock_guard lock(_mutex);
    auto tournament = _tournaments.find(id);
    return tournament == _tournaments.end() ? std::set<std::string>{} : tournament->second.Members;
}

// Puts another player into the ranking without a request. It needs no sign-in: a missing account
// or tournament is created, and an existing account takes the given name. The score is stored as
// it is, with neither the operator nor the join rule applied.
void LoopbackGameServer::PutTournamentRecord(const std::string& id, const std::string& userId,
                                             const std::string& username, int64_t score)
{
    {
        std::lock_guard lock(_mutex);
        Account& account = _accounts[userId];
        account.Id = userId;
        account.Username = username;
        TournamentState& tournament = _tournaments[id];
        tournament.Members.insert(userId);
        tournament.Records[userId] = {
            {"score", score}, {"subscore", 0}, {"username", username}, {"order", tournament.NextOrder++}};
    }
    ServeTournamentOwner(id, userId);
}

// Registers the route for the ranking around one player, once per tournament and player. It takes
// _mutex itself, so callers must have let go of it first, which is why they close their locked
// block before the call.
void LoopbackGameServer::ServeTournamentOwner(const std::string& id, const std::string& userId)
{
    {
        std::lock_guard lock(_mutex);
        if (!_ownerRoutes.insert({id, userId}).second)
            return;
    }
    Serve("GET",
          "/v2/tournament/" + Engine::UrlEscape::Component(id) + "/owner/" + Engine::UrlEscape::Component(userId),
          [this, id, userId](const auto& r) { return ListTournamentRecords(id, userId, r); });
}

// Owner ids from best to worst: higher score first, and among equal scores the earlier write. With
// a at 50, then b at 70, then c at 50, the result is b, a, c. As each write takes a new order
// number, no two records tie completely and the result is the same on every call.
std::vector<std::string> LoopbackGameServer::Ranking(const TournamentState& tournament) const
{
    std::vector<std::string> owners;
    for (const auto& [owner, record] : tournament.Records)
        owners.push_back(owner);
    std::sort(owners.begin(), owners.end(),
              [&](const std::string& a, const std::string& b)
              {
                  const nlohmann::ordered_json& left = tournament.Records.at(a);
                  const nlohmann::ordered_json& right = tournament.Records.at(b);
                  if (left["score"] != right["score"])
                      return left["score"].get<int64_t>() > right["score"].get<int64_t>();
                  return left["order"].get<int64_t>() < right["order"].get<int64_t>();
              });
    return owners;
}

// Needs _mutex held and a record for the owner. The place counts from 1. Scores are kept as
// numbers for sorting and become strings only here, so clients must parse them.
nlohmann::ordered_json LoopbackGameServer::RecordAnswer(const std::string& id, const TournamentState& tournament,
                                                        const std::string& owner, size_t place) const
{
    const nlohmann::ordered_json& record = tournament.Records.at(owner);
    // Records carry their owner's current name, as a rename shows in the ranking at once.
    auto account = _accounts.find(owner);
    return {{"leaderboard_id", id},
            {"owner_id", owner},
            {"username",
             account != _accounts.end() ? nlohmann::ordered_json(account->second.Username) : record["username"]},
            {"score", std::to_string(record["score"].get<int64_t>())},
            {"subscore", std::to_string(record["subscore"].get<int64_t>())},
            {"rank", std::to_string(place)}};
}

LoopbackResponse LoopbackGameServer::JoinTournament(const std::string& id, const LoopbackRequest& request)
{
    std::string userId;
    {
        std::lock_guard lock(_mutex);
        userId = UserOf(request);
        if (userId.empty())
            return Error(401, "Auth token invalid", 16);
        // Joining again changes nothing, as members form a set. The player gets no record yet, so
        // the ranking stays as it is until a score is written.
        _tournaments[id].Members.insert(userId);
    }
    ServeTournamentOwner(id, userId);
    return LoopbackResponse::Json("{}");
}

LoopbackResponse LoopbackGameServer::WriteTournamentRecord(const std::string& id, const LoopbackRequest& request)
{
    std::string userId;
    nlohmann::ordered_json answer;
    {
        std::lock_guard lock(_mutex);
        userId = UserOf(request);
        if (userId.empty())
            return Error(401, "Auth token invalid", 16);
        TournamentState& tournament = _tournaments[id];
        if (tournament.Settings.value("join_required", false) && !tournament.Members.count(userId))
            return Error(400, "Must join tournament before attempting to write value", 3);
        nlohmann::ordered_json body = BodyOf(request);
        if (!body.is_object() || !body.contains("score") || !body["score"].is_string())
            return Error(400, "Bad request body", 3);
        int64_t score = 0;
        try
        {
            score = std::stoll(body["score"].get<std::string>());
        }
        catch (const std::exception&)
        {
            return Error(400, "Bad score", 3);
        }
        // The request's operator wins; 0 or none falls back to the tournament's, and that to 1.
        // With 100 stored and 30 sent, 1 keeps 100, 3 makes 130 and any other value stores 30. A
        // first score is stored as sent.
        int op = body.value("operator", 0);
        if (op == 0)
            op = tournament.Settings.value("operator", 1);
        auto stored = tournament.Records.find(userId);
        if (stored != tournament.Records.end())
        {
            int64_t old = stored->second["score"].get<int64_t>();
            if (op == 1)
                score = std::max(score, old);
            else if (op == 3)
                score += old;
        }
        // The order number is renewed even when the stored score stays the same, so a player who
        // writes again falls behind others with an equal score.
        tournament.Records[userId] = {{"score", score},
                                      {"subscore", 0},
                                      {"username", _accounts[userId].Username},
                                      {"order", tournament.NextOrder++}};
        std::vector<std::string> ranking = Ranking(tournament);
        // The record was just stored, so the search always finds it; adding 1 turns the index into
        // a rank. The answer carries the score that now stands, which can differ from the one
        // sent.
        size_t place = std::find(ranking.begin(), ranking.end(), userId) - ranking.begin() + 1;
        answer = RecordAnswer(id, tournament, userId, place);
    }
    ServeTournamentOwner(id, userId);
    return LoopbackResponse::Json(answer.dump());
}

// Serves two routes: an empty aroundOwner lists from the top, any other centres the page on that
// player. Both rank the whole tournament first, so ranks are overall places and not places on the
// page.
LoopbackResponse LoopbackGameServer::ListTournamentRecords(const std::string& id, const std::string& aroundOwner,
                                                           const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    if (UserOf(request).empty())
        return Error(401, "Auth token invalid", 16);
    const TournamentState& tournament = _tournaments[id];
    std::vector<std::string> ranking = Ranking(tournament);
    std::vector<std::string> limits = QueryValues(request.Query, "limit");
    std::vector<std::string> cursors = QueryValues(request.Query, "cursor");
    size_t limit = limits.empty() ? 10 : std::stoul(limits[0]);
    size_t start = cursors.empty() ? 0 : std::stoul(cursors[0]);
    // Centring applies to the first page only, since a cursor already says where to start. With 20
    // players, a limit of 5 and the owner at index 9, start is 9 - 2 = 7 and the page shows ranks
    // 8 to 12. At index 19 it would be 17, which is pulled back to 15 to fill the page. An owner
    // without a record gets the top.
    if (!aroundOwner.empty() && cursors.empty())
    {
        auto at = std::find(ranking.begin(), ranking.end(), aroundOwner);
        size_t index = at == ranking.end() ? 0 : static_cast<size_t>(at - ranking.begin());
        start = index > limit / 2 ? index - limit / 2 : 0;
        if (start + limit > ranking.size())
            start = ranking.size() > limit ? ranking.size() - limit : 0;
    }
    nlohmann::ordered_json page = {{"records", nlohmann::ordered_json::array()},
                                   {"owner_records", nlohmann::ordered_json::array()}};
    for (size_t i = start; i < ranking.size() && i < start + limit; ++i)
        page["records"].push_back(RecordAnswer(id, tournament, ranking[i], i + 1));
    // Records asked for by owner come with their true rank, whether or not they fall on this page.
    // Owners without a record are left out.
    for (const std::string& owner : QueryValues(request.Query, "owner_ids"))
        if (auto at = std::find(ranking.begin(), ranking.end(), owner); at != ranking.end())
            page["owner_records"].push_back(
                RecordAnswer(id, tournament, owner, static_cast<size_t>(at - ranking.begin()) + 1));
    if (start + limit < ranking.size())
        page["next_cursor"] = std::to_string(start + limit);
    // The previous page starts one limit earlier but not below 0: from 7 with a limit of 5 it is
    // 2, and from 3 it is 0, where the pages overlap. Testing first keeps the unsigned subtraction
    // from wrapping.
    if (start > 0)
        page["prev_cursor"] = std::to_string(start > limit ? start - limit : 0);
    return LoopbackResponse::Json(page.dump());
}

LoopbackResponse LoopbackGameServer::ListTournaments(const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    if (UserOf(request).empty())
        return Error(401, "Auth token invalid", 16);
    auto number = [&](const char* key, int fallback)
    {
        std::vector<std::string> values = QueryValues(request.Query, key);
        return values.empty() ? fallback : std::stoi(values[0]);
    };
    int first = number("category_start", 0);
    int last = number("category_end", 127);
    size_t limit = static_cast<size_t>(number("limit", 1));
    // Holds pointers into _tournaments, which stay valid because the lock is held and nothing is
    // added or removed before the page is built.
    std::vector<std::pair<std::string, const TournamentState*>> listed;
    for (const auto& [id, tournament] : _tournaments)
    {
        // Both ends of the category range are included, and a tournament without a category counts
        // as 0.
        int category = tournament.Settings.value("category", 0);
        if (category >= first && category <= last)
            listed.push_back({id, &tournament});
    }
    // Lower sort_order comes first, with 0 when it is missing. The stable sort leaves equal ones
    // in the order in which _tournaments lists them.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b)
                     { return a.second->Settings.value("sort_order", 0) < b.second->Settings.value("sort_order", 0); });
    nlohmann::ordered_json page = {{"tournaments", nlohmann::ordered_json::array()}};
    for (size_t i = 0; i < listed.size() && i < limit; ++i)
    {
        // Works on a copy, so removing the two rule settings does not switch them off for later
        // writes. The size counts players with a record; those who have only joined are not in it.
        nlohmann::ordered_json entry = listed[i].second->Settings;
        entry.erase("operator");
        entry.erase("join_required");
        entry["id"] = listed[i].first;
        entry["size"] = listed[i].second->Records.size();
        page["tournaments"].push_back(entry);
    }
    return LoopbackResponse::Json(page.dump());
}

void LoopbackGameServer::ServeAccountNames()
{
    Serve("PUT", "/v2/account", [this](const auto& r) { return Rename(r); });
}

LoopbackResponse LoopbackGameServer::Rename(const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    std::string userId = UserOf(request);
    if (userId.empty())
        return Error(401, "Auth token invalid", 16);
    nlohmann::ordered_json body = BodyOf(request);
    if (!body.is_object() || !body.contains("username") || !body["username"].is_string())
        return Error(400, "Invalid request", 3);
    std::string name = body["username"].get<std::string>();
    // Names are compared exactly, upper and lower case included. The caller's own account is
    // passed over, so sending the current name again succeeds.
    for (const auto& [id, account] : _accounts)
        if (id != userId && account.Username == name)
            return Error(409, "Username is already in use.", 6);
    // Tournament answers show the new name at once because RecordAnswer reads the account.
    // Leaderboard records and tokens keep the name they were made with.
    _accounts.at(userId).Username = name;
    return LoopbackResponse::Json("{}");
}

void LoopbackGameServer::ServeNotifications()
{
    Serve("GET", "/v2/notification", [this](const auto& r) { return ListNotifications(r); });
    Serve("DELETE", "/v2/notification", [this](const auto& r) { return DeleteNotifications(r); });
}

// Stores a notification and then pushes it to the user's socket. The return value includes the id
// and create_time filled in here, so a test can refer to a notification it gave no id.
nlohmann::ordered_json LoopbackGameServer::PutNotification(const std::string& userId,
                                                           nlohmann::ordered_json notification)
{
    {
        std::lock_guard lock(_mutex);
        if (!notification.contains("id"))
            notification["id"] = fmt::format("n{}", _nextId++);
        if (!notification.contains("create_time"))
            notification["create_time"] = "2026-12-01T10:00:00Z";
        _notifications[userId].push_back(notification);
    }
    // Storing comes before the push, so a client that reacts to the message by asking for its list
    // already finds the entry there. The lock is released by now; the socket's own authorization
    // callback takes _mutex too.
    nlohmann::ordered_json message = {{"notifications", nlohmann::ordered_json::array({notification})}};
    _socket.Push(userId, message.dump());
    return notification;
}

// Ids in the order in which the notifications were put in, without those deleted since. A user who
// never had one gives an empty list.
std::vector<std::string> LoopbackGameServer::NotificationIds(const std::string& userId) const
{
    std::lock_guard lock(_mutex);
    std::vector<std::string> ids;
    if (auto list = _notifications.find(userId); list != _notifications.end())
        for (const nlohmann::ordered_json& notification : list->second)
            ids.push_back(notification.value("id", ""));
    return ids;
}

LoopbackResponse LoopbackGameServer::ListNotifications(const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    std::string userId = UserOf(request);
    if (userId.empty())
        return Error(401, "Auth token invalid", 16);
    std::vector<std::string> limits = QueryValues(request.Query, "limit");
    std::vector<std::string> cursors = QueryValues(request.Query, "cacheable_cursor");
    size_t limit = limits.empty() ? 100 : std::stoul(limits[0]);
    size_t offset = cursors.empty() ? 0 : std::stoul(cursors[0]);
    const std::vector<nlohmann::ordered_json>& all = _notifications[userId];
    nlohmann::ordered_json page = {{"notifications", nlohmann::ordered_json::array()}};
    for (size_t i = offset; i < all.size() && i < offset + limit; ++i)
        page["notifications"].push_back(all[i]);
    // The cursor is the position of the next entry. With three stored and a limit of 2, the first
    // page ends with cursor 2, and the page from there holds one entry and an empty cursor, which
    // says that none are left.
    page["cacheable_cursor"] = offset + limit < all.size() ? std::to_string(offset + limit) : "";
    return LoopbackResponse::Json(page.dump());
}

LoopbackResponse LoopbackGameServer::DeleteNotifications(const LoopbackRequest& request)
{
    std::lock_guard lock(_mutex);
    std::string userId = UserOf(request);
    if (userId.empty())
        return Error(401, "Auth token invalid", 16);
    // Each ids=... pair names one notification, so several can go in one request. Ids that are not
    // in the caller's list are ignored, and without any ids nothing is removed.
    std::vector<std::string> ids = QueryValues(request.Query, "ids");
    std::vector<nlohmann::ordered_json>& all = _notifications[userId];
    std::erase_if(all, [&](const nlohmann::ordered_json& notification)
                  { return std::find(ids.begin(), ids.end(), notification.value("id", "")) != ids.end(); });
    return LoopbackResponse::Json("{}");
}

} // namespace TestSupport
