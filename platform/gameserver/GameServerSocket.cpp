/*
 * Keeps one current WebSocket to the game server and passes on what it receives. ConnectAsync
 * closes the previous socket, then builds, subscribes and opens a new one; incoming text runs
 * through Deliver, which raises the raw message and then its notifications. Replaced sockets wait
 * in _closing until they report Closed.
 */
#include "platform/gameserver/GameServerSocket.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/web/UrlEscape.h"
#include "engine/web/WebSocket.h"
#include "engine/web/WebSocketException.h"
#include "platform/gameserver/GameServerAnswers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Platform
{

GameServerSocket::GameServerSocket(Engine::Runtime& runtime, GameServerSocketOptions options)
    : _runtime(runtime), _options(std::move(options))
{
}

// Defined here because the header only forward-declares WebSocket, and unique_ptr needs the full
// type to delete it.
GameServerSocket::~GameServerSocket() = default;

Engine::Task<> GameServerSocket::ConnectAsync(std::shared_ptr<GameServerSession> session, bool appearOnline,
                                              int connectTimeoutSeconds, std::string lang)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Checked before Close, so a call without a session leaves the current connection alone.
    if (!session)
        throw Engine::WebSocketException("A realtime socket needs a session");
    Close();
    Engine::WebSocketOptions options;
    options.CaFile = _options.CaFile;
    options.ConnectTimeoutSeconds = std::max(1, connectTimeoutSeconds);
    options.SendTimeoutSeconds = _options.SendTimeoutSeconds;
    options.MaxMessageBytes = _options.MaxMessageBytes;
    // The token is read once here; a later refresh of the session does not change this
    // connection's header.
    options.Headers.push_back({"Authorization", "Bearer " + session->AuthToken()});
    _socket = std::make_unique<Engine::WebSocket>(_runtime, options);
    // Counted before the connection opens, so failed attempts count as well.
    ++_connections;
    Engine::WebSocket* socket = _socket.get();
    socket->OnMessage.Subscribe([this](const Engine::WebSocketMessage& message) { Deliver(message.Data); });
    socket->OnClosed.Subscribe([this](int code, const std::string& reason) { OnClosed.Invoke(code, reason); });
    std::string url = "wss://" + _options.Host + ":" + std::to_string(_options.Port) +
                      "/ws?lang=" + Engine::UrlEscape::Component(lang) + "&status=" + (appearOnline ? "true" : "false");
    Engine::Task<> connecting = socket->Connect(url);
    co_await connecting;
}

void GameServerSocket::Deliver(const std::string& text)
{
    // Raised before parsing, so listeners get every text, even one that is not JSON.
    OnMessage.Invoke(text);
    nlohmann::ordered_json message = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!message.is_object() || !message.contains("notifications"))
        return;
    NotificationList page;
    // A malformed notification list must not throw out of the socket's event, so it ends here and
    // the connection carries on.
    try
    {
        page = GameServerAnswers::ReadNotifications(message);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[GameServerSocket] A notification message was dropped: {}", error.what());
        return;
    }
    if (!page.Notifications)
        return;
    for (const Notification& notification : *page.Notifications)
        OnReceivedNotification.Invoke(notification);
}

void GameServerSocket::Close()
{
    // Finished sockets go; the current one closes and waits in _closing for its peer's answer.
    std::erase_if(_closing, [](const std::unique_ptr<Engine::WebSocket>& socket)
                  { return socket->State() == Engine::WebSocketState::Closed; });
    if (!_socket)
        return;
    // Unsubscribed before closing, so late messages from the old connection cannot mix with those
    // of its successor.
    _socket->OnMessage.Clear();
    _socket->OnClosed.Clear();
    _socket->Close(1000, "");
    if (_socket->State() != Engine::WebSocketState::Closed)
        _closing.push_back(std::move(_socket));
    _socket.reset();
}

bool GameServerSocket::IsConnected() const
{
    return _socket && _socket->State() == Engine::WebSocketState::Open;
}

Engine::Task<> GameServerSocket::SendText(std::string text)
{
    if (!_socket)
        throw Engine::WebSocketException("The realtime socket is not connected");
    Engine::Task<> sending = _socket->SendText(std::move(text));
    co_await sending;
}

} // namespace Platform
