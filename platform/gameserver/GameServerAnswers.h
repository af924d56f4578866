#pragma once
// Reads the game server's answers into the client's records: every field through the engine's
// checked readers, so a missing, mistyped or out-of-range field, a body that is not JSON or a
// list entry that is not an object fails as InvalidServerAnswerException, never as the JSON
// library's own error. Used by GameServerClient and the answer fuzzer. Stateless; any thread.

#include "platform/gameserver/ApiResponseException.h"
#include "platform/gameserver/GameServerAccount.h"
#include "platform/gameserver/GameServerSession.h"
#include "platform/gameserver/LeaderboardRecords.h"
#include "platform/gameserver/NotificationRecords.h"
#include "platform/gameserver/RpcResult.h"
#include "platform/gameserver/StorageRecords.h"
#include "platform/gameserver/TournamentRecords.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Platform
{

class GameServerAnswers
{
public:
    using Json = nlohmann::ordered_json;

    // The body of a 2xx answer to the call of `path`: null when empty.
    static Json ParseBody(const std::string& path, const std::string& body);
    // The error of an answer outside 2xx: the server's message when the body has its error shape, else
    // only the status and the body's length (the text of a foreign page is nobody's message).
    static ApiResponseException ErrorOf(const std::string& path, int statusCode, const std::string& body);

    static std::shared_ptr<GameServerSession> ReadSession(const Json& answer);
    static std::shared_ptr<GameServerAccount> ReadAccount(const Json& answer);
    static RpcResult ReadRpc(const Json& answer);
    static StorageObjectAcks ReadAcks(const Json& answer);
    static StorageObjects ReadObjects(const Json& answer);
    static StorageObjectList ReadObjectList(const Json& answer);
    static LeaderboardRecord ReadLeaderboardRecord(const Json& answer);
    // {"records": [...], "owner_records": [...], "next_cursor", "prev_cursor"}.
    static TournamentRecordList ReadTournamentRecords(const Json& answer);
    // {"tournaments": [...], "cursor"}.
    static TournamentList ReadTournaments(const Json& answer);
    // {"notifications": [...]}, as the listing answers and the realtime socket pushes them.
    static NotificationList ReadNotifications(const Json& answer);
};

} // namespace Platform
