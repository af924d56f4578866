/*
 * Runs one TLS WebSocket on a private io_context that moves only when the frame loop's step calls
 * Poll. Connect looks the host up on a job worker, then Impl chains TCP connect, TLS handshake,
 * WebSocket handshake and a read loop, each started by the completion of the one before. Sends
 * share one queue and go out one at a time. Asio handlers put results and events into Pending,
 * which is run outside them. Each way a connection can end goes through Impl::Finish, whose first
 * call decides the outcome.
 */
#include "engine/web/WebSocket.h"

#include "engine/async/RunInBackground.h"
#include "engine/async/TaskCanceledException.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/runtime/Runtime.h"
#include "engine/web/WebSocketException.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace Engine
{
namespace
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = boost::beast::websocket;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;
using Stream = ws::stream<beast::ssl_stream<beast::tcp_stream>>;

struct Url
{
    std::string Host;
    std::string Port;
    std::string Target;
};

// Only wss: the brief of this client is a verified, encrypted connection.
std::optional<Url> ParseUrl(const std::string& url)
{
    constexpr std::string_view scheme = "wss://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    std::string rest = url.substr(scheme.size());
    size_t slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    Url parsed;
    parsed.Target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (!parsed.Target.empty() && parsed.Target[0] == '?')
        parsed.Target = "/" + parsed.Target;
    // Without a colon this is npos, so Host takes the whole authority and the port falls back to
    // 443.
    size_t colon = authority.rfind(':');
    parsed.Host = authority.substr(0, colon);
    parsed.Port = colon == std::string::npos ? "443" : authority.substr(colon + 1);
    // User info is refused in either form: "user@host" by the '@' in Host, "user:pass@host"
    // because the text after the last colon is not all digits.
    if (parsed.Host.empty() || parsed.Port.empty() || parsed.Host.find('@') != std::string::npos ||
        parsed.Port.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return parsed;
}

// Zero and negative values become one millisecond, so they mean an almost immediate time-out, not
// an unlimited wait.
std::chrono::steady_clock::duration Seconds(double seconds)
{
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(seconds, 0.001)));
}

} // namespace

// Held by shared_ptr because a suspended Connect, its cancellation callback and a running Poll may
// outlast the WebSocket. Owner is null once that is gone, so queued events test it when they run.
struct WebSocket::Impl
{
    struct Outgoing
    {
        bool Binary = false;
        std::string Data;
        TaskCompletionSource<> Done;
    };

    // First, so the stream and timers that use it go before it.
    asio::io_context Io;
    ssl::context Tls{ssl::context::tls_client};
    std::optional<Stream> Ws;
    asio::steady_timer ConnectTimer{Io};
    asio::steady_timer SendTimer{Io};
    beast::flat_buffer ReadBuffer;
    WebSocketOptions Options;
    WebSocket* Owner = nullptr;
    WebSocketState State = WebSocketState::Idle;
    // Set when the WebSocket handshake succeeds and not cleared afterwards; Finish raises OnClosed
    // only if it is set.
    bool Opened = false;
    bool Finished = false;
    bool Writing = false;
    // Set by a timer before it closes the socket, so the operation that then fails is reported as
    // a time-out and not as an aborted one.
    bool TimedOut = false;
    bool TooBig = false;
    // The most one read adds. The size check follows each read, so the buffer can pass
    // MaxMessageBytes by at most this much: with a bound of 20000, the second full piece makes
    // 32768 and trips it.
    static constexpr size_t ReadPiece = 16384;
    // A close waiting for the send queue to drain; Write sends it when nothing is left before it.
    std::optional<ws::close_reason> PendingClose;
    // Holds a value while the connect is undecided. Success, failure and cancellation each take it
    // out before settling it, so the others find it empty.
    std::optional<TaskCompletionSource<>> Connecting;
    std::deque<Outgoing> Queue;
    // Work that reaches game code, run after the Asio poll so no handler is re-entered.
    std::vector<std::function<void()>> Pending;
    Url Target;

    // Closing the socket makes its outstanding operations complete with an error in a later poll,
    // which is how the timers end a stalled connect or write.
    void CloseTransport()
    {
        if (!Ws)
            return;
        beast::error_code ignored;
        beast::get_lowest_layer(*Ws).socket().close(ignored);
    }

    // Ends the connection once; the failures that closing the socket sets off return at the first
    // check. Tasks and events are only queued here, so whoever calls this outside Poll relies on
    // the next Poll or runs Pending itself.
    void Finish(int code, std::string reason)
    {
        if (Finished)
            return;
        Finished = true;
        State = WebSocketState::Closed;
        ConnectTimer.cancel();
        SendTimer.cancel();
        CloseTransport();
        std::deque<Outgoing> queue = std::move(Queue);
        Pending.push_back(
            [queue = std::move(queue), reason]
            {
                for (const Outgoing& message : queue)
                    message.Done.TrySetException(WebSocketException("The connection ended before the send: " + reason));
            });
        // A connect that did not complete is reported through its task alone, without OnClosed.
        if (Connecting)
        {
            TaskCompletionSource<> connecting = *Connecting;
            Connecting.reset();
            std::string text = TimedOut ? "The connection timed out" : reason;
            Pending.push_back([connecting, text] { connecting.TrySetException(WebSocketException(text)); });
            return;
        }
        if (Opened)
            Pending.push_back(
                [this, code, reason]
                {
                    if (Owner != nullptr)
                        Owner->OnClosed.Invoke(code, reason);
                });
    }

    // Picks the most telling cause: our own size limit first, then the peer's close frame, then
    // code 1006 with the transport's error. A peer that closes with 1000 and "bye" is thus
    // reported as such, though the read itself ended in an error.
    void Fail(const beast::error_code& error)
    {
        // A close frame seen counts even when the TLS teardown after it was not clean.
        if (TooBig)
            Finish(static_cast<int>(ws::close_code::too_big), "message too big");
        else if (Ws && Ws->reason().code != ws::close_code::none)
            Finish(Ws->reason().code, std::string(Ws->reason().reason.c_str()));
        else
            Finish(static_cast<int>(ws::close_code::abnormal), TimedOut ? std::string("timed out") : error.message());
    }

    void Start(std::vector<tcp::endpoint> endpoints)
    {
        // One deadline spans TCP, TLS and WebSocket handshakes. The host lookup is over by now and
        // does not count towards it.
        ConnectTimer.expires_after(Seconds(Options.ConnectTimeoutSeconds));
        ConnectTimer.async_wait(
            [this](beast::error_code error)
            {
                // Cancelling the timer cannot recall an expiry already queued, so the state is
                // checked too; otherwise a late one could close a connection that has just opened.
                if (!error && State == WebSocketState::Connecting)
                {
                    TimedOut = true;
                    CloseTransport();
                }
            });
        asio::async_connect(beast::get_lowest_layer(*Ws).socket(), endpoints,
                            [this](beast::error_code error, const tcp::endpoint&)
                            {
                                if (error)
                                    return Fail(error);
                                SecureHandshake();
                            });
    }

    void SecureHandshake()
    {
        // Server name and peer checks must be in place before async_handshake starts, since the
        // handshake uses them.
        SSL* handle = Ws->next_layer().native_handle();
        SSL_set_tlsext_host_name(handle, Target.Host.c_str());
        // The peer's certificate must name the URL's host: an IP address as an IP entry, else a DNS name.
        X509_VERIFY_PARAM* params = SSL_get0_param(handle);
        // Refuses certificate names with a wildcard inside a label, such as "w*.example.com";
        // "*.example.com" still matches.
        X509_VERIFY_PARAM_set_hostflags(params, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        if (X509_VERIFY_PARAM_set1_ip_asc(params, Target.Host.c_str()) != 1)
            X509_VERIFY_PARAM_set1_host(params, Target.Host.c_str(), Target.Host.size());
        Ws->next_layer().set_verify_mode(ssl::verify_peer);
        Ws->next_layer().async_handshake(ssl::stream_base::client,
                                         [this](beast::error_code error)
                                         {
                                             if (error)
                                                 return Fail(error);
                                             Handshake();
                                         });
    }

    void Handshake()
    {
        ws::stream_base::timeout timeouts;
        timeouts.handshake_timeout = Seconds(Options.ConnectTimeoutSeconds);
        timeouts.idle_timeout = Seconds(Options.IdleTimeoutSeconds);
        // Beast pings a quiet peer before the idle time-out runs out, so a silent but responsive
        // connection stays open.
        timeouts.keep_alive_pings = true;
        Ws->set_option(timeouts);
        // Zero switches off Beast's own limit; Read does the counting.
        Ws->read_message_max(0);
        // Copied because the decorator is stored in the stream and runs later. It uses set, so a
        // User-Agent among these replaces the default and the last of several equal names wins.
        std::vector<std::pair<std::string, std::string>> headers = Options.Headers;
        Ws->set_option(ws::stream_base::decorator(
            [headers](ws::request_type& request)
            {
                request.set(beast::http::field::user_agent, "birdtown");
                for (const auto& [name, value] : headers)
                    request.set(name, value);
            }));
        // The Host header names the port only when it is not the default: "example.com", but
        // "example.com:8443".
        std::string host = Target.Host + (Target.Port == "443" ? "" : ":" + Target.Port);
        Ws->async_handshake(host, Target.Target,
                            [this](beast::error_code error)
                            {
                                if (error)
                                    return Fail(error);
                                ConnectTimer.cancel();
                                State = WebSocketState::Open;
                                Opened = true;
                                if (Connecting)
                                {
                                    TaskCompletionSource<> connecting = *Connecting;
                                    Connecting.reset();
                                    // Queued before the first read starts, so the connect's result
                                    // stands ahead of any message in Pending.
                                    Pending.push_back([connecting] { connecting.TrySetResult(); });
                                }
                                Read();
                            });
    }

    // Piece by piece, counting each message against the bound ourselves: Beast's own limit ends
    // the connection with a teardown error that hides why.
    void Read()
    {
        Ws->async_read_some(
            ReadBuffer, ReadPiece,
            [this](beast::error_code error, size_t)
            {
                if (error)
                    return Fail(error);
                // After the limit was hit, reading goes on only to reach the peer's close frame;
                // the data is dropped so the buffer cannot grow meanwhile.
                if (TooBig)
                    ReadBuffer.consume(ReadBuffer.size());
                else if (ReadBuffer.size() > Options.MaxMessageBytes)
                {
                    TooBig = true;
                    ReadBuffer.consume(ReadBuffer.size());
                    // Refuses new sends from here on, while messages already queued still go out
                    // ahead of the close frame.
                    State = WebSocketState::Closing;
                    PendingClose = ws::close_reason(ws::close_code::too_big, "message too big");
                    Write();
                }
                else if (Ws->is_message_done())
                {
                    // Copies the message out before the buffer is emptied for the next one. A
                    // message of exactly MaxMessageBytes still gets here, as does an empty one.
                    WebSocketMessage message{Ws->got_binary(), beast::buffers_to_string(ReadBuffer.data())};
                    ReadBuffer.consume(ReadBuffer.size());
                    Pending.push_back(
                        [this, message = std::move(message)]
                        {
                            if (Owner != nullptr)
                                Owner->OnMessage.Invoke(message);
                        });
                }
                Read();
            });
    }

    // Starts at most one write, because Beast allows no second one while the first is running.
    // Sends, Close and the size limit all call it freely; if a write is in flight, its completion
    // calls again and picks up what was added.
    void Write()
    {
        if (Writing || Finished)
            return;
        if (Queue.empty())
        {
            if (PendingClose)
                SendClose();
            return;
        }
        Writing = true;
        // The message stays at the front until its write completes, because the buffer passed to
        // Asio points into its Data. Adding to the back of a deque leaves existing elements where
        // they are.
        Outgoing& next = Queue.front();
        Ws->text(!next.Binary);
        // Restarted for each message, so time spent waiting in the queue does not count against
        // it.
        SendTimer.expires_after(Seconds(Options.SendTimeoutSeconds));
        SendTimer.async_wait(
            [this](beast::error_code error)
            {
                if (!error && Writing)
                {
                    TimedOut = true;
                    CloseTransport();
                }
            });
        Ws->async_write(asio::buffer(next.Data),
                        [this](beast::error_code error, size_t)
                        {
                            Writing = false;
                            SendTimer.cancel();
                            if (error)
                                return Fail(error);
                            // Taken out before pop_front destroys the message; the pop must
                            // precede the next Write, or the same message would be sent again.
                            TaskCompletionSource<> done = Queue.front().Done;
                            Queue.pop_front();
                            Pending.push_back([done] { done.TrySetResult(); });
                            Write();
                        });
    }

    void SendClose()
    {
        ws::close_reason reason = *PendingClose;
        // Cleared so that a later Write with an empty queue does not send a second close frame.
        PendingClose.reset();
        Ws->async_close(reason,
                        [this, reason](beast::error_code error)
                        {
                            // The read in flight ends with the peer's answer; without one, end here.
                            if (error)
                                Finish(reason.code, std::string(reason.reason.c_str()));
                        });
    }
};

WebSocket::WebSocket(Runtime& runtime, WebSocketOptions options)
    : _impl(std::make_shared<Impl>()), _options(std::move(options)), _runtime(runtime)
{
    _impl->Owner = this;
    _impl->Options = _options;
    _pollStep = _runtime.Loop().AddStep(
        FrameStage::Input, 900100, [this] { Poll(); }, "Web.SocketPoll");
}

WebSocket::~WebSocket()
{
    // No poll may start once destruction begins, since the step captures this. Owner is cleared
    // before Finish so that OnClosed is not raised on an object being destroyed.
    _runtime.Loop().RemoveStep(_pollStep);
    _impl->Owner = nullptr;
    _impl->Finish(static_cast<int>(ws::close_code::going_away), "closed by its owner");
    // Settles waiting sends and connects; the events go nowhere now.
    std::vector<std::function<void()>> pending = std::move(_impl->Pending);
    for (auto& work : pending)
        work();
}

WebSocketState WebSocket::State() const
{
    return _impl->State;
}

Task<> WebSocket::Connect(std::string url, CancellationToken token)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Keeps Impl alive across the awaits. After the first co_await only this local is used, not
    // the members, as the WebSocket may be destroyed by then.
    std::shared_ptr<Impl> impl = _impl;
    // The state does not return to Idle, so a failed connect also uses the object up. A URL
    // refused below does not, because the state has not changed yet.
    if (impl->State != WebSocketState::Idle)
        throw WebSocketException("A WebSocket connects once; make a new one");
    std::optional<Url> target = ParseUrl(url);
    if (!target)
        throw WebSocketException("Not a wss URL");
    impl->Target = *target;
    impl->State = WebSocketState::Connecting;
    impl->Connecting = TaskCompletionSource<>();
    // Taken now because Connecting may already be empty when the lookup returns.
    Task<> connected = impl->Connecting->GetTask();

    if (!impl->Options.CaFile.empty())
        impl->Tls.load_verify_file(impl->Options.CaFile);
    else
        impl->Tls.set_default_verify_paths();
    // OpenSSL copies the verify mode into each connection object when it is made, so the context
    // is set up before the stream.
    impl->Tls.set_verify_mode(ssl::verify_peer);
    impl->Ws.emplace(impl->Io, impl->Tls);

    // ConnectAddress changes only where TCP connects; the port, the Host header and the
    // certificate check still follow the URL.
    std::string host = impl->Options.ConnectAddress.empty() ? target->Host : impl->Options.ConnectAddress;
    std::string port = target->Port;
    // The lookup blocks, so it runs on a worker with its own io_context and copied strings,
    // sharing nothing with Impl.
    Task<std::vector<tcp::endpoint>> resolving =
        RunInBackground(_runtime.Jobs(),
                        [host, port]
                        {
                            asio::io_context io;
                            tcp::resolver resolver(io);
                            std::vector<tcp::endpoint> endpoints;
                            for (const auto& entry : resolver.resolve(host, port))
                                endpoints.push_back(entry.endpoint());
                            return endpoints;
                        });
    // Settles the task as cancelled first, so Finish finds no connect left to fail. Once the
    // connection is open, Connecting is empty and the token has no effect.
    CancellationTokenRegistration registration = token.Register(
        [impl]
        {
            if (impl->Connecting)
            {
                TaskCompletionSource<> connecting = *impl->Connecting;
                impl->Connecting.reset();
                connecting.TrySetCanceled();
                impl->Finish(static_cast<int>(ws::close_code::abnormal), "canceled");
            }
        });
    std::vector<tcp::endpoint> endpoints;
    try
    {
        endpoints = co_await resolving;
    }
    catch (const std::exception& error)
    {
        impl->Finish(static_cast<int>(ws::close_code::abnormal), std::string("lookup failed: ") + error.what());
    }
    // Finished is already set if the lookup failed, or if a cancellation, Close or the destructor
    // came during it.
    if (!impl->Finished)
        impl->Start(std::move(endpoints));
    else
    {
        // The owner may be gone and no Poll may follow, so the queued results run here; without
        // them the await below might not end.
        std::vector<std::function<void()>> pending = std::move(impl->Pending);
        for (auto& work : pending)
            work();
    }
    co_await connected;
}

// A socket that is not open is reported through the returned task, not thrown from the call. The
// task is fetched before the message moves into the queue.
Task<> WebSocket::SendText(std::string text)
{
    Impl::Outgoing message{false, std::move(text), {}};
    Task<> done = message.Done.GetTask();
    if (_impl->State != WebSocketState::Open)
        message.Done.TrySetException(WebSocketException("The WebSocket is not open"));
    else
    {
        _impl->Queue.push_back(std::move(message));
        _impl->Write();
    }
    return done;
}

// Shares the queue with SendText, so text and binary messages leave in the order they were sent.
Task<> WebSocket::SendBinary(std::string bytes)
{
    Impl::Outgoing message{true, std::move(bytes), {}};
    Task<> done = message.Done.GetTask();
    if (_impl->State != WebSocketState::Open)
        message.Done.TrySetException(WebSocketException("The WebSocket is not open"));
    else
    {
        _impl->Queue.push_back(std::move(message));
        _impl->Write();
    }
    return done;
}

// While connecting, ends at once and fails the connect task with this reason. When open, queued
// messages go first and the close frame follows. In any other state it does nothing, so a repeated
// call keeps the first code.
void WebSocket::Close(int code, std::string reason)
{
    if (_impl->State == WebSocketState::Connecting)
    {
        _impl->Finish(code, reason);
        return;
    }
    if (_impl->State != WebSocketState::Open)
        return;
    _impl->State = WebSocketState::Closing;
    _impl->PendingClose = ws::close_reason(static_cast<ws::close_code>(code), reason);
    _impl->Write();
}

void WebSocket::Poll()
{
    // A subscriber may destroy the WebSocket from its own event; this copy keeps Impl alive until
    // the loop ends.
    std::shared_ptr<Impl> impl = _impl;
    // An io_context that ran out of work stays stopped, and poll would then run nothing until it
    // is restarted.
    if (impl->Io.stopped())
        impl->Io.restart();
    impl->Io.poll();
    // Moved out first because the work may send or close and so add to Pending; what it adds waits
    // for the next Poll and cannot disturb this loop.
    std::vector<std::function<void()>> pending = std::move(impl->Pending);
    for (auto& work : pending)
    {
        // Subscribers are game code: a fault of theirs is logged, never let out of the frame.
        try
        {
            work();
        }
        catch (const std::exception& error)
        {
            Log::Error("[WebSocket] A subscriber failed: {}", error.what());
        }
    }
}

} // namespace Engine
