/*
 * Turns link text into a checked game server address and keeps the result as a subsystem of the
 * runtime. FromEnvironment passes each link it reads through ParseAddress and fills one endpoint,
 * which Set stores and Find looks up. A refusal comes back as an empty optional with the reason in
 * `error`, to which FromEnvironment adds the variable's name.
 */
#include "platform/gameserver/GameServerEndpoint.h"

#include "engine/core/MainThread.h"

#include <charconv>

namespace Platform
{

const GameServerEndpoint* GameServerEndpoint::Find(const Engine::Runtime& runtime)
{
    return runtime.GetSubsystem<GameServerEndpoint>();
}

// A second call assigns into the stored object, so a pointer from an earlier Find then shows the
// new values.
GameServerEndpoint& GameServerEndpoint::Set(Engine::Runtime& runtime, GameServerEndpoint endpoint)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* existing = runtime.GetSubsystem<GameServerEndpoint>())
        return *existing = std::move(endpoint);
    return runtime.AddSubsystem(std::make_unique<GameServerEndpoint>(std::move(endpoint)));
}

// The match is exact text: "LOCALHOST" or an IPv6 loopback without brackets does not count.
bool GameServerEndpoint::IsLoopbackHost(const std::string& host)
{
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

std::optional<GameServerEndpoint::Address> GameServerEndpoint::ParseAddress(const std::string& url,
                                                                            const std::string& secure,
                                                                            const std::string& plain,
                                                                            std::string& error)
{
    size_t separator = url.find("://");
    if (separator == std::string::npos)
    {
        error = "'" + url + "' is not a link of the form scheme://host[:port]";
        return std::nullopt;
    }
    Address address;
    address.Scheme = url.substr(0, separator);
    std::string rest = url.substr(separator + 3);
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    // The last colon starts a port only when no ']' follows it: "[::1]" is all host, while
    // "[::1]:80" splits into "[::1]" and "80".
    size_t colon = rest.rfind(':');
    if (colon != std::string::npos && rest.find(']', colon) == std::string::npos)
    {
        std::string port = rest.substr(colon + 1);
        // from_chars stops quietly at the first non-digit, so the comparison of `end` is what
        // refuses "80x"; a number too large for an int fails through the error code.
        auto [end, failed] = std::from_chars(port.data(), port.data() + port.size(), address.Port);
        if (port.empty() || failed != std::errc() || end != port.data() + port.size() || address.Port < 1 ||
            address.Port > 65535)
        {
            error = "'" + url + "' has no valid port";
            return std::nullopt;
        }
        rest = rest.substr(0, colon);
    }
    else
        address.Port = address.Scheme == plain ? 80 : 443;
    address.Host = rest;
    // Only one trailing slash was dropped above, so "host/path" and "host//" still hold a '/' and
    // are refused here.
    if (address.Host.empty() || address.Host.find_first_of("/?#@ \t\r\n") != std::string::npos)
    {
        error = "'" + url + "' has no plain host name";
        return std::nullopt;
    }
    if (address.Scheme != secure && !(address.Scheme == plain && IsLoopbackHost(address.Host)))
    {
        error = "'" + url + "' must use " + secure + " (" + plain + " only on this machine's loopback)";
        return std::nullopt;
    }
    return address;
}

std::optional<GameServerEndpoint>
GameServerEndpoint::FromEnvironment(const std::function<const char*(const char*)>& getEnvironment, std::string& error)
{
    auto value = [&](const char* name) -> std::string
    {
        const char* text = getEnvironment(name);
        return text != nullptr ? std::string(text) : std::string();
    };
    std::string url = value("BIRDTOWN_GAME_SERVER");
    // `error` stays untouched here, so a caller must pass it in empty to tell an unset variable
    // from a refused one.
    if (url.empty())
        return std::nullopt;
    std::optional<Address> http = ParseAddress(url, "https", "http", error);
    if (!http)
    {
        error = "BIRDTOWN_GAME_SERVER: " + error;
        return std::nullopt;
    }
    GameServerEndpoint endpoint;
    endpoint.Scheme = http->Scheme;
    endpoint.Host = http->Host;
    endpoint.Port = http->Port;
    // The socket shares the HTTP host and port until a socket link replaces both below.
    endpoint.SocketHost = http->Host;
    endpoint.SocketPort = http->Port;
    endpoint.ServerKey = value("BIRDTOWN_GAME_SERVER_KEY");
    endpoint.CaFile = value("BIRDTOWN_GAME_SERVER_CA");
    if (std::string socketUrl = value("BIRDTOWN_GAME_SERVER_SOCKET"); !socketUrl.empty())
    {
        // The socket always runs over TLS; only the host may be loopback.
        std::optional<Address> socket = ParseAddress(socketUrl, "wss", "wss", error);
        if (!socket)
        {
            error = "BIRDTOWN_GAME_SERVER_SOCKET: " + error;
            return std::nullopt;
        }
        endpoint.SocketHost = socket->Host;
        endpoint.SocketPort = socket->Port;
    }
    return endpoint;
}

} // namespace Platform
