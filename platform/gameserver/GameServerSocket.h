#pragma once
// The game server's realtime socket: a WebSocket over TLS to "/ws" on the server's host,
// presenting the session's auth token in the Authorization header (never in the URL, never
// logged). Each connect makes a new connection object and closes the one before, so a session
// never reuses its predecessor's socket. Messages and the end of a connection are raised on the
// main thread from the frame loop's poll. Owned by the server composition; main thread only.

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "platform/gameserver/GameServerSession.h"
#include "platform/gameserver/NotificationRecords.h"

#include <memory>
#include <string>

namespace Engine
{
class Runtime;
class WebSocket;
} // namespace Engine

namespace Platform
{

struct GameServerSocketOptions
{
    std::string Host;
    int Port = 443;
    // Authorities trusted in place of the system's (tests); empty uses the system's.
    std::string CaFile;
    double SendTimeoutSeconds = 10.0;
    size_t MaxMessageBytes = 262144;
};

class GameServerSocket
{
public:
    GameServerSocket(Engine::Runtime& runtime, GameServerSocketOptions options);
    ~GameServerSocket();
    GameServerSocket(const GameServerSocket&) = delete;
    GameServerSocket& operator=(const GameServerSocket&) = delete;

    // Connects a new socket for `session`; the task ends once it is open, faulted with a
    // WebSocketException when it could not be opened within `connectTimeoutSeconds`.
    Engine::Task<> ConnectAsync(std::shared_ptr<GameServerSession> session, bool appearOnline,
                                int connectTimeoutSeconds, std::string lang);
    // Closes the current socket, if any; OnClosed follows once it has ended.
    void Close();
    bool IsConnected() const;
    // Connections made so far, for checks that each session got its own.
    int ConnectionCount() const { return _connections; }
    Engine::Task<> SendText(std::string text);

    Engine::Event<const std::string&> OnMessage;
    // Each notification of a {"notifications": [...]} message, one event apiece; a message of
    // that kind that cannot be read is logged and dropped.
    Engine::Event<const Notification&> OnReceivedNotification;
    Engine::Event<int, const std::string&> OnClosed;

private:
    void Deliver(const std::string& text);

    Engine::Runtime& _runtime;
    GameServerSocketOptions _options;
    std::unique_ptr<Engine::WebSocket> _socket;
    // Sockets closed for a newer one, kept until their close ends.
    std::vector<std::unique_ptr<Engine::WebSocket>> _closing;
    int _connections = 0;
};

} // namespace Platform
