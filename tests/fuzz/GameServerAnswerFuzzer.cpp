// The game server's answers: the input read as the body of a successful answer and through every record
// reader of the client, and as the body of an error answer. The only error allowed is the invalid-answer one.
#include "SilentLog.h"

#include "platform/gameserver/GameServerAnswers.h"
#include "platform/gameserver/InvalidServerAnswerException.h"

#include <functional>
#include <string>

using Platform::GameServerAnswers;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string body(reinterpret_cast<const char*>(data), size);
    GameServerAnswers::ErrorOf("fuzz", 500, body);
    GameServerAnswers::Json answer;
    try
    {
        answer = GameServerAnswers::ParseBody("fuzz", body);
    }
    catch (const Platform::InvalidServerAnswerException&)
    {
        return 0;
    }
    const std::function<void()> readers[] = {
        [&] { GameServerAnswers::ReadSession(answer); },
        [&] { GameServerAnswers::ReadAccount(answer); },
        [&] { GameServerAnswers::ReadRpc(answer); },
        [&] { GameServerAnswers::ReadAcks(answer); },
        [&] { GameServerAnswers::ReadObjects(answer); },
        [&] { GameServerAnswers::ReadObjectList(answer); },
        [&] { GameServerAnswers::ReadLeaderboardRecord(answer); },
        [&] { GameServerAnswers::ReadNotifications(answer); },
        [&] { GameServerAnswers::ReadTournamentRecords(answer); },
        [&] { GameServerAnswers::ReadTournaments(answer); },
    };
    for (const auto& read : readers)
    {
        try
        {
            read();
        }
        catch (const Platform::InvalidServerAnswerException&)
        {
        }
    }
    return 0;
}
