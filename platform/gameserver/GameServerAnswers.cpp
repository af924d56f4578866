/*
 * Turns the bodies the game server sends into typed records. ParseBody makes JSON of the text, and
 * the Read functions take it apart through the small field readers, whose faults all end in
 * Refuse. A record is returned only once it has been read to its end, so one bad field or list
 * entry rejects the whole answer with an InvalidServerAnswerException. Optional fields fall back
 * to an empty text, false, 0 or an empty list. ErrorOf serves calls that failed and returns its
 * exception for the caller to throw.
 */
#include "platform/gameserver/GameServerAnswers.h"

#include "engine/serialization/JsonFieldReader.h"
#include "platform/gameserver/InvalidServerAnswerException.h"

#include <fmt/format.h>

namespace Platform
{

namespace
{

using Json = GameServerAnswers::Json;

// Field readers that turn a missing or mistyped field into InvalidServerAnswerException; a null text or list
// reads as an absent one.
[[noreturn]] void Refuse(const char* name, Engine::JsonFieldFault fault, const std::string& detail, const char* kind)
{
    // What is neither missing nor out of range is described by `kind`: the name "token" with "a
    // text" gives: "token" is not a text. Each path must throw, because the callers go on to use
    // the value without a return of their own.
    if (fault == Engine::JsonFieldFault::Missing)
        throw InvalidServerAnswerException(fmt::format("[GameServerClient] The answer has no \"{}\".", name));
    if (fault == Engine::JsonFieldFault::OutOfRange)
        throw InvalidServerAnswerException(fmt::format("[GameServerClient] \"{}\" is out of range: {}.", name, detail));
    throw InvalidServerAnswerException(fmt::format("[GameServerClient] \"{}\" is not {}.", name, kind));
}

// For a field that must be there, of whatever type. The result refers into the parsed answer and
// must not outlive it.
const Json& Field(const Json& json, const char* name)
{
    const Json* member = Engine::OrderedJsonFieldReader(json).Find(name);
    if (member == nullptr)
        Refuse(name, Engine::JsonFieldFault::Missing, {}, "");
    return *member;
}

// An absent or null field gives an empty text, or is refused when `required` is set. A caller that
// must tell absent from empty has to look the field up itself, as is done for "metadata".
std::string Text(const Json& json, const char* name, bool required = false)
{
    Engine::OrderedJsonFieldReader reader(json, {.NullIsAbsent = true});
    Engine::JsonFieldResult<std::string> read =
        required ? reader.Required<std::string>(name) : reader.Optional<std::string>(name, {});
    if (!read.Ok())
        Refuse(name, read.Fault, read.Detail, "a text");
    // A member of a local is not moved out by itself on return; without the move the text would be
    // copied.
    return std::move(read.Value);
}

bool Flag(const Json& json, const char* name)
{
    Engine::JsonFieldResult<bool> read =
        Engine::OrderedJsonFieldReader(json, {.NullIsAbsent = true}).Optional(name, false);
    if (!read.Ok())
        Refuse(name, read.Fault, read.Detail, "true or false");
    return read.Value;
}

// An absent field reads as 0, so the caller cannot tell it from a 0 that was sent. A number too
// large for int is refused, not cut.
int Integer(const Json& json, const char* name)
{
    Engine::JsonFieldResult<int> read = Engine::OrderedJsonFieldReader(json).Optional<int>(name, 0);
    if (!read.Ok())
        Refuse(name, read.Fault, read.Detail, "a whole number");
    return read.Value;
}

// For values that may pass 2147483647, the largest int, such as the reset, start and end times of
// a tournament.
int64_t Integer64(const Json& json, const char* name)
{
    Engine::JsonFieldResult<int64_t> read =
        Engine::OrderedJsonFieldReader(json, {.NullIsAbsent = true}).Optional<int64_t>(name, 0);
    if (!read.Ok())
        Refuse(name, read.Fault, read.Detail, "a whole number");
    return read.Value;
}

const Json& List(const Json& json, const char* name)
{
    // Static because a reference to it is returned and must outlive the call.
    static const Json empty = Json::array();
    Engine::JsonFieldResult<const Json*> read = Engine::OrderedJsonFieldReader(json, {.NullIsAbsent = true}).List(name);
    // Tested before Ok, which would otherwise send an absent list to Refuse. Callers can loop over
    // the result either way.
    if (read.Fault == Engine::JsonFieldFault::Missing)
        return empty;
    if (!read.Ok())
        Refuse(name, read.Fault, read.Detail, "a list");
    return *read.Value;
}

// An entry of the list `name`, which must be an object: a number or text there is no record at all.
const Json& Entry(const Json& item, const char* name)
{
    if (!item.is_object())
        throw InvalidServerAnswerException(
            fmt::format("[GameServerClient] An entry of \"{}\" is not an object.", name));
    return item;
}

// The values are matched to StorageObject's members by position. Two texts in the wrong order
// would still compile, so this list must follow the order of the declaration.
StorageObject ReadObject(const Json& item)
{
    const Json& json = Entry(item, "objects");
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

} // namespace

// An empty body is no fault and gives a JSON null. Readers that need an object check for it
// themselves.
Json GameServerAnswers::ParseBody(const std::string& path, const std::string& body)
{
    if (body.empty())
        return Json();
    // The last argument turns off the parser's exceptions; bad text comes back as a discarded
    // value, which is tested next. The message names only the size, not the content.
    Json answer = Json::parse(body, nullptr, false);
    if (answer.is_discarded())
        throw InvalidServerAnswerException(
            fmt::format("[GameServerClient] The answer to {} is not JSON ({} bytes).", path, body.size()));
    return answer;
}

// The body may not come from the game server at all, such as a proxy's HTML page with status 502.
// Without a readable "message" the text is built from the path, the status and the size. An absent
// "code" gives -1, the same as the exception's own default.
ApiResponseException GameServerAnswers::ErrorOf(const std::string& path, int statusCode, const std::string& body)
{
    Json error = Json::parse(body, nullptr, false);
    Engine::OrderedJsonFieldReader fields(error);
    Engine::JsonFieldResult<std::string> message = fields.Required<std::string>("message");
    return ApiResponseException(statusCode,
                                message.Ok() ? message.Value
                                             : fmt::format("[GameServerClient] {} answered {} with {} bytes that are "
                                                           "not an error of the server.",
                                                           path, statusCode, body.size()),
                                fields.Optional<int>("code", -1).Value);
}

std::shared_ptr<GameServerSession> GameServerAnswers::ReadSession(const Json& answer)
{
    std::string token = Text(answer, "token", true);
    std::string refreshToken = Text(answer, "refresh_token");
    bool created = Flag(answer, "created");
    // Only the session's construction is inside the try. The fields are read before it, so a
    // missing token keeps its own message and is not reported as unreadable. The original
    // exception is passed along as the cause.
    try
    {
        return std::make_shared<GameServerSession>(token, refreshToken, created);
    }
    catch (const std::exception&)
    {
        throw InvalidServerAnswerException("[GameServerClient] The server sent a session token it cannot read.",
                                           std::current_exception());
    }
}

std::shared_ptr<GameServerAccount> GameServerAnswers::ReadAccount(const Json& answer)
{
    auto account = std::make_shared<GameServerAccount>();
    Engine::OrderedJsonFieldReader fields(answer, {.NullIsAbsent = true});
    // Looked up with null counted as absent, so UserRecord stays empty in both cases. Field makes
    // no such exception: it would pass the null on, and Entry would refuse it as not an object.
    if (fields.Find("user") != nullptr)
    {
        const Json& user = Entry(Field(answer, "user"), "user");
        account->UserRecord = std::make_shared<GameServerAccount::User>(
            GameServerAccount::User{Text(user, "id", true), Text(user, "username"), Text(user, "display_name"),
                                    Text(user, "metadata"), Text(user, "google_id")});
    }
    // A device without an id is refused, and the whole account with it.
    for (const Json& device : List(answer, "devices"))
        account->Devices.push_back({Text(Entry(device, "devices"), "id", true)});
    return account;
}

// The payload stays text; parsing it is left to the caller. Both fields are optional, so an empty
// payload may also mean that none was sent.
RpcResult GameServerAnswers::ReadRpc(const Json& answer)
{
    return RpcResult{Text(answer, "id"), Text(answer, "payload")};
}

StorageObjectAcks GameServerAnswers::ReadAcks(const Json& answer)
{
    StorageObjectAcks acks;
    for (const Json& item : List(answer, "acks"))
    {
        const Json& ack = Entry(item, "acks");
        // Filled by position, as in ReadObject, and in the order in which the server lists them.
        acks.Acks.push_back({Text(ack, "collection"), Text(ack, "key"), Text(ack, "version"), Text(ack, "user_id"),
                             Text(ack, "create_time"), Text(ack, "update_time")});
    }
    return acks;
}

StorageObjects GameServerAnswers::ReadObjects(const Json& answer)
{
    StorageObjects objects;
    for (const Json& object : List(answer, "objects"))
        objects.Objects.push_back(ReadObject(object));
    return objects;
}

StorageObjectList GameServerAnswers::ReadObjectList(const Json& answer)
{
    StorageObjectList page;
    for (const Json& object : List(answer, "objects"))
        page.Objects.push_back(ReadObject(object));
    // Empty when the server sent no cursor.
    page.Cursor = Text(answer, "cursor");
    return page;
}

// Serves both a single record and the rows of ReadTournamentRecords. Only "leaderboard_id" is
// required. Rank, score and subscore are kept as texts, so a caller that compares them must
// convert them first.
LeaderboardRecord GameServerAnswers::ReadLeaderboardRecord(const Json& answer)
{
    // Catches the null that ParseBody gives for an empty body, with a message that names the kind
    // of answer.
    if (!answer.is_object())
        throw InvalidServerAnswerException("[GameServerClient] The leaderboard record answer is not an object.");
    LeaderboardRecord record;
    record.Rank = Text(answer, "rank");
    record.LeaderboardId = Text(answer, "leaderboard_id", true);
    record.OwnerId = Text(answer, "owner_id");
    record.Username = Text(answer, "username");
    record.Score = Text(answer, "score");
    record.Subscore = Text(answer, "subscore");
    // Metadata is assigned only when the field is there and not null. Calling Text alone would
    // turn an absent field into an empty text.
    if (const Json* metadata = Engine::OrderedJsonFieldReader(answer).Find("metadata");
        metadata && !metadata->is_null())
        record.Metadata = Text(answer, "metadata");
    return record;
}

TournamentRecordList GameServerAnswers::ReadTournamentRecords(const Json& answer)
{
    if (!answer.is_object())
        throw InvalidServerAnswerException("[GameServerClient] The tournament record answer is not an object.");
    TournamentRecordList list;
    // Both lists go through the same reader. Entry runs first, so a bad row is reported under the
    // name of its own list.
    for (const Json& item : List(answer, "records"))
        list.Records.push_back(ReadLeaderboardRecord(Entry(item, "records")));
    for (const Json& item : List(answer, "owner_records"))
        list.OwnerRecords.push_back(ReadLeaderboardRecord(Entry(item, "owner_records")));
    list.NextCursor = Text(answer, "next_cursor");
    list.PrevCursor = Text(answer, "prev_cursor");
    return list;
}

TournamentList GameServerAnswers::ReadTournaments(const Json& answer)
{
    if (!answer.is_object())
        throw InvalidServerAnswerException("[GameServerClient] The tournament list answer is not an object.");
    TournamentList list;
    for (const Json& item : List(answer, "tournaments"))
    {
        const Json& json = Entry(item, "tournaments");
        Tournament tournament;
        // The only required field: a tournament without an id rejects the whole list, while other
        // absent fields take their defaults.
        tournament.Id = Text(json, "id", true);
        tournament.Title = Text(json, "title");
        tournament.Description = Text(json, "description");
        tournament.Category = Integer(json, "category");
        tournament.SortOrder = Integer(json, "sort_order");
        tournament.Size = Integer(json, "size");
        tournament.MaxSize = Integer(json, "max_size");
        tournament.MaxNumScore = Integer(json, "max_num_score");
        tournament.CanEnter = Flag(json, "can_enter");
        tournament.NextReset = Integer64(json, "next_reset");
        tournament.PrevReset = Integer64(json, "prev_reset");
        tournament.StartTime = Integer64(json, "start_time");
        tournament.EndTime = Integer64(json, "end_time");
        tournament.Duration = Integer(json, "duration");
        // Assigned only when sent, as for a leaderboard record.
        if (const Json* metadata = Engine::OrderedJsonFieldReader(json).Find("metadata");
            metadata && !metadata->is_null())
            tournament.Metadata = Text(json, "metadata");
        list.Tournaments.push_back(std::move(tournament));
    }
    list.Cursor = Text(answer, "cursor");
    return list;
}

NotificationList GameServerAnswers::ReadNotifications(const Json& answer)
{
    if (!answer.is_object())
        throw InvalidServerAnswerException("[GameServerClient] The notification answer is not an object.");
    NotificationList page;
    // Keeps "no list" apart from "an empty list": with [] the list exists and has no entries, with
    // null or no field it is never made.
    if (const Json* list = Engine::OrderedJsonFieldReader(answer).Find("notifications"); list && !list->is_null())
    {
        // Made before the loop, so that it exists even when the loop has nothing to add.
        page.Notifications.emplace();
        for (const Json& item : List(answer, "notifications"))
        {
            const Json& entry = Entry(item, "notifications");
            Notification notification;
            notification.Id = Text(entry, "id", true);
            notification.Subject = Text(entry, "subject");
            notification.Content = Text(entry, "content");
            notification.Code = Integer(entry, "code");
            notification.SenderId = Text(entry, "sender_id");
            notification.CreateTime = Text(entry, "create_time");
            notification.Persistent = Flag(entry, "persistent");
            page.Notifications->push_back(std::move(notification));
        }
    }
    // Read whether or not there was a list, so a page without notifications can still carry a
    // cursor.
    page.CacheableCursor = Text(answer, "cacheable_cursor");
    return page;
}

} // namespace Platform
