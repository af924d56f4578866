#pragma once
// The game server's realtime socket on 127.0.0.1 for tests: a TLS WebSocket server (certificate
// made at start, trusted through CertificateFile()) on "/ws" that accepts a connection only when
// Authorize gives a user for its Authorization header, records what connected and what was
// sent, pushes messages to a user's connections, and drops them all at once as a lost server
// would. Runs on its own threads (Boost.Beast over Asio); the calls below are thread-safe.

#include "support/TestCertificate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport
{

class LoopbackSocketServer
{
public:
    // The user id of an Authorization header, or empty to refuse the connection (401).
    using Authorizer = std::function<std::string(const std::string& authorization)>;

    struct Connection
    {
        std::string UserId;
        std::string Target;
    };

    explicit LoopbackSocketServer(Authorizer authorize);
    ~LoopbackSocketServer();
    LoopbackSocketServer(const LoopbackSocketServer&) = delete;
    LoopbackSocketServer& operator=(const LoopbackSocketServer&) = delete;

    uint16_t Port() const;
    std::string CertificateFile() const;

    // Every connection accepted so far, in order, and the ones still open.
    std::vector<Connection> Accepted() const;
    int OpenCount() const;
    int RefusedCount() const;
    std::vector<std::string> Received() const;
    // Sends `text` to every open connection of the user, in order with earlier pushes.
    void Push(const std::string& userId, const std::string& text);
    // Ends every open connection without a close handshake.
    void DropAll();

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace TestSupport
