#pragma once
// One WebSocket connection over TLS (wss only) on Boost.Beast and OpenSSL, driven from the frame
// loop's input stage: its Asio context is polled once per frame and never blocks, so no thread
// is spent on it (the host-name lookup runs on a job worker). The peer is always verified
// against CaFile or the system's authorities, its certificate name checked against the URL's
// host. Messages past MaxMessageBytes end the connection (close code 1009); the connect, each
// send and silence past IdleTimeoutSeconds (with keep-alive pings) have time-outs. Pings are
// answered, the peer's close is answered and reported. A connection is used once: connect,
// exchange, close; make a new object for the next. Owned by its user; main thread only, and
// every event is raised on the main thread inside the frame's poll.

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/loop/FrameLoop.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{

class Runtime;

struct WebSocketOptions
{
    // PEM file of authorities trusted in place of the system's; empty uses the system's.
    std::string CaFile;
    // Connects to this address in place of looking up the URL's host; TLS still checks the URL's
    // host name. For tests on loopback.
    std::string ConnectAddress;
    double ConnectTimeoutSeconds = 30.0;
    double SendTimeoutSeconds = 10.0;
    // Silence after which the peer counts as gone; a ping goes out halfway.
    double IdleTimeoutSeconds = 30.0;
    size_t MaxMessageBytes = 262144;
    std::vector<std::pair<std::string, std::string>> Headers;
};

enum class WebSocketState
{
    Idle,
    Connecting,
    Open,
    Closing,
    Closed,
};

struct WebSocketMessage
{
    bool Binary = false;
    std::string Data;
};

class WebSocket
{
public:
    WebSocket(Runtime& runtime, WebSocketOptions options = {});
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Opens "wss://host[:port]/path?query". The task ends once the handshake is done, or faulted
    // with a WebSocketException (refused URL, lookup, connect, TLS or handshake failure, time-out),
    // or cancelled. A second call on the same object faults.
    Task<> Connect(std::string url, CancellationToken token = {});

    // Queue a message; sent in order. The task ends when it is written, faulted when the socket is
    // not open, the send times out (which also ends the connection) or the connection drops.
    Task<> SendText(std::string text);
    Task<> SendBinary(std::string bytes);
    // Starts the closing handshake; OnClosed follows.
    void Close(int code = 1000, std::string reason = {});

    WebSocketState State() const;
    const WebSocketOptions& Options() const { return _options; }

    Event<const WebSocketMessage&> OnMessage;
    // Close code and reason: the peer's, or 1006 with the local failure's text for a dropped
    // connection, 1009 for an over-size message. Raised once, after an open connection ends.
    Event<int, const std::string&> OnClosed;

    // Drives the connection; the frame loop calls it every frame.
    void Poll();

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;
    WebSocketOptions _options;
    Runtime& _runtime;
    FrameStepHandle _pollStep;
};

} // namespace Engine
