#pragma once
// A notification the game server keeps for the player, as listed or pushed over the realtime
// socket: its code, JSON content as text, creation time as the server wrote it, and sender.
// Plain record.

#include <string>

namespace Platform
{

struct GameServerNotification
{
    std::string Id;
    std::string Subject;
    // JSON as text; the server's business what it holds for each code.
    std::string Content;
    int Code = 0;
    // Empty when the server itself sent it.
    std::string SenderId;
    // ISO 8601 as the server wrote it.
    std::string CreateTime;
    bool Persistent = false;
};

} // namespace Platform
