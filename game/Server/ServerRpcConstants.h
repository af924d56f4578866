#pragma once
// The ids of the game server's RPCs that the game's online services call. Constants only.

struct ServerRpcConstants
{
    struct Tournament
    {
        static constexpr const char* DATA = "omnira/tournament/list";
    };
};
