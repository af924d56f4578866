#pragma once
// Where this run's game server is when the start-up names one in place of the server record: the
// app fills it from the environment (BIRDTOWN_GAME_SERVER, its _KEY, _SOCKET and _CA) before the
// first scene, and the server composition prefers it to the record. Plain http or ws is taken only
// for a loopback host (a test's own server); anywhere else the link must be https or wss.
// One per runtime (Find / Set); main thread only.

#include "engine/runtime/Runtime.h"

#include <functional>
#include <optional>
#include <string>

namespace Platform
{

class GameServerEndpoint : public Engine::IRuntimeSubsystem
{
public:
    struct Address
    {
        std::string Scheme;
        std::string Host;
        int Port = 0;
    };

    std::string Scheme = "https";
    std::string Host;
    int Port = 443;
    std::string ServerKey;
    // The realtime socket's host and port (the HTTP ones unless named apart).
    std::string SocketHost;
    int SocketPort = 443;
    // Authorities trusted for this server in place of the system's, by its HTTP calls and its socket alone
    // (other hosts keep the system's); empty uses the system's.
    std::string CaFile;

    // The endpoint the app set, if any.
    static const GameServerEndpoint* Find(const Engine::Runtime& runtime);
    static GameServerEndpoint& Set(Engine::Runtime& runtime, GameServerEndpoint endpoint);

    // "scheme://host[:port]" with nothing after it; `secure` is the scheme required off loopback
    // ("https" or "wss") and `plain` its loopback-only twin. None, with `error` set, otherwise.
    static std::optional<Address> ParseAddress(const std::string& url, const std::string& secure,
                                               const std::string& plain, std::string& error);
    // From variables named as above, looked up through `getEnvironment`; none when
    // BIRDTOWN_GAME_SERVER is unset, none with `error` set when a value is refused.
    static std::optional<GameServerEndpoint>
    FromEnvironment(const std::function<const char*(const char*)>& getEnvironment, std::string& error);
    static bool IsLoopbackHost(const std::string& host);
};

} // namespace Platform
