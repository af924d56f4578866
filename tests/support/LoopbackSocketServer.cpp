/*
 * Runs a blocking TLS WebSocket server: one thread accepts, and each connection gets a session
 * thread that does the handshake, asks the authorizer for a user and then loops over its stream
 * until a read or write fails. Test threads never read or write a stream. They queue pushes and
 * copy records under one mutex, or shut a socket down so that the session's own call fails.
 * Teardown needs its order: stop accepting, shut the sockets, join the sessions.
 */
#include "support/LoopbackSocketServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <poll.h>

namespace TestSupport
{
namespace
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace ws = boost::beast::websocket;
using tcp = asio::ip::tcp;
using Stream = ws::stream<beast::ssl_stream<tcp::socket>>;
} // namespace

// Members are destroyed in reverse order, so the acceptor and the streams go before the Io and Ssl
// contexts they were made from. Mutex guards the records, the stream lists, the outboxes and
// Sessions; Authorize and Certificate are set before the accept thread starts.
struct LoopbackSocketServer::State
{
    Authorizer Authorize;
    TestCertificate Certificate;
    asio::io_context Io;
    asio::ssl::context Ssl{asio::ssl::context::tls_server};
    tcp::acceptor Acceptor{Io};
    std::thread AcceptThread;
    std::atomic<bool> Stopping = false;
    mutable std::mutex Mutex;
    std::vector<Connection> Accepted;
    std::vector<std::shared_ptr<Stream>> Open;
    // Every connection taken, so stopping can end those still in their handshakes too.
    std::vector<std::shared_ptr<Stream>> All;
    std::vector<std::string> Received;
    std::vector<std::thread> Sessions;
    // Pushes waiting for their connection's thread, which alone touches its stream.
    std::map<Stream*, std::pair<std::string, std::deque<std::string>>> Outbox;
    int Refused = 0;

    void Serve(std::shared_ptr<Stream> stream)
    {
        beast::error_code error;
        stream->next_layer().handshake(asio::ssl::stream_base::server, error);
        if (error)
            return;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::read(stream->next_layer(), buffer, request, error);
        if (error || !ws::is_upgrade(request))
            return;
        // Runs on the session's thread without the lock, so two connections can be inside
        // Authorize at once. A missing header arrives as an empty string.
        std::string user = Authorize(std::string(request[http::field::authorization]));
        // Just the first three characters of the target are compared, so "/ws?room=1" passes and
        // is recorded whole. A wrong path gets the same 401 as a refused user.
        if (user.empty() || request.target().substr(0, 3) != "/ws")
        {
            http::response<http::string_body> refusal{http::status::unauthorized, request.version()};
            refusal.body() = R"({"message":"Auth token invalid","code":16})";
            refusal.prepare_payload();
            http::write(stream->next_layer(), refusal, error);
            std::lock_guard lock(Mutex);
            ++Refused;
            return;
        }
        stream->accept(request, error);
        if (error)
            return;
        {
            std::lock_guard lock(Mutex);
            Accepted.push_back({user, std::string(request.target())});
            Open.push_back(stream);
            // Made under the same lock as the Accepted entry, so a test that sees the connection
            // there can push to it at once.
            Outbox[stream.get()].first = user;
        }
        // One thread reads and writes the stream: it waits for input a few milliseconds at a
        // time and sends what was pushed in between.
        pollfd wait{beast::get_lowest_layer(*stream).native_handle(), POLLIN, 0};
        for (;;)
        {
            std::deque<std::string> pushes;
            {
                std::lock_guard lock(Mutex);
                // Swapped out so that the lock is not held during network writes; a push arriving
                // meanwhile goes out on the next round.
                pushes.swap(Outbox[stream.get()].second);
            }
            for (const std::string& push : pushes)
            {
                stream->text(true);
                stream->write(asio::buffer(push), error);
            }
            if (error)
                break;
            wait.revents = 0;
            // Bytes OpenSSL has already decrypted no longer make the socket readable, so they are
            // checked first. A poll result of 0 means five milliseconds without input; a hangup
            // falls through to the read, which reports it as an error.
            if (SSL_pending(stream->next_layer().native_handle()) == 0 && ::poll(&wait, 1, 5) == 0)
                continue;
            beast::flat_buffer message;
            stream->read(message, error);
            if (error)
                break;
            std::lock_guard lock(Mutex);
            Received.push_back(beast::buffers_to_string(message.data()));
        }
        std::lock_guard lock(Mutex);
        Outbox.erase(stream.get());
        std::erase(Open, stream);
    }
};

LoopbackSocketServer::LoopbackSocketServer(Authorizer authorize) : _state(std::make_shared<State>())
{
    _state->Authorize = std::move(authorize);
    const std::string& certificate = _state->Certificate.CertificatePem();
    const std::string& key = _state->Certificate.PrivateKeyPem();
    _state->Ssl.use_certificate_chain(asio::buffer(certificate.data(), certificate.size()));
    _state->Ssl.use_private_key(asio::buffer(key.data(), key.size()), asio::ssl::context::pem);
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    _state->Acceptor.open(endpoint.protocol());
    _state->Acceptor.set_option(asio::socket_base::reuse_address(true));
    _state->Acceptor.bind(endpoint);
    _state->Acceptor.listen();
    // The thread holds a raw pointer, which stays valid because the destructor joins it before
    // _state is released. Listening has already begun, so clients can connect as soon as the
    // constructor returns.
    _state->AcceptThread = std::thread(
        [state = _state.get()]
        {
            while (!state->Stopping)
            {
                beast::error_code error;
                tcp::socket socket(state->Io);
                state->Acceptor.accept(socket, error);
                if (error || state->Stopping)
                    break;
                auto stream = std::make_shared<Stream>(std::move(socket), state->Ssl);
                std::lock_guard lock(state->Mutex);
                state->All.push_back(stream);
                state->Sessions.emplace_back([state, stream] { state->Serve(stream); });
            }
        });
}

LoopbackSocketServer::~LoopbackSocketServer()
{
    _state->Stopping = true;
    // The accept in flight ends once its listening socket is shut.
    ::shutdown(_state->Acceptor.native_handle(), SHUT_RDWR);
    if (_state->AcceptThread.joinable())
        _state->AcceptThread.join();
    beast::error_code ignored;
    // Closed after the join, so the accept thread never uses a descriptor that has been given
    // back.
    _state->Acceptor.close(ignored);
    std::vector<std::thread> sessions;
    {
        std::lock_guard lock(_state->Mutex);
        for (const auto& stream : _state->All)
            beast::get_lowest_layer(*stream).shutdown(tcp::socket::shutdown_both, ignored);
        // Moved out so that the joins run without the lock: an ending session takes Mutex to
        // remove itself, and joining while holding it would deadlock.
        sessions = std::move(_state->Sessions);
    }
    for (std::thread& session : sessions)
        session.join();
}

uint16_t LoopbackSocketServer::Port() const
{
    return _state->Acceptor.local_endpoint().port();
}

std::string LoopbackSocketServer::CertificateFile() const
{
    return _state->Certificate.CertificateFile().string();
}

std::vector<LoopbackSocketServer::Connection> LoopbackSocketServer::Accepted() const
{
    std::lock_guard lock(_state->Mutex);
    return _state->Accepted;
}

int LoopbackSocketServer::OpenCount() const
{
    std::lock_guard lock(_state->Mutex);
    return static_cast<int>(_state->Open.size());
}

int LoopbackSocketServer::RefusedCount() const
{
    std::lock_guard lock(_state->Mutex);
    return _state->Refused;
}

std::vector<std::string> LoopbackSocketServer::Received() const
{
    std::lock_guard lock(_state->Mutex);
    return _state->Received;
}

// Returns before anything is sent, as the session threads do the writing. A user with two
// connections gets the text on both; with none open, the text is dropped, not kept for later.
void LoopbackSocketServer::Push(const std::string& userId, const std::string& text)
{
    std::lock_guard lock(_state->Mutex);
    for (auto& [stream, outbox] : _state->Outbox)
        if (outbox.first == userId)
            outbox.second.push_back(text);
}

// The sessions notice the shutdown on their own threads and then leave Open, so OpenCount can stay
// above zero for a moment after this returns.
void LoopbackSocketServer::DropAll()
{
    std::lock_guard lock(_state->Mutex);
    for (const auto& stream : _state->Open)
    {
        beast::error_code ignored;
        beast::get_lowest_layer(*stream).shutdown(tcp::socket::shutdown_both, ignored);
    }
}

} // namespace TestSupport
