/*
 * Accepts connections on a loopback port and answers each request from a table of routes, all on
 * one thread that runs the io_context. Each accepted connection becomes a Session, which reads a
 * request, has State::Answer record it and pick a response, waits out any delay and writes, then
 * reads again if the connection is kept alive. Ordinary responses go out as Beast messages, while
 * streamed bodies and announced lengths are written as raw text and end the connection. The route
 * table and the request record are shared with the threads that call the public methods, so both
 * are touched only under the state's mutex. A connection's own data needs no lock, because only
 * the server thread uses it.
 */
#include "support/LoopbackHttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace TestSupport
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace
{
// The size test comes first because std::equal reads as many characters from `b` as `a` has. The
// casts matter because std::tolower is undefined for negative values, which a plain char above 127
// can be.
bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// Holds either a handler or a script, depending on which call registered the route. A script that
// isn't empty is used in place of the handler.
struct RouteEntry
{
    LoopbackHandler Handler;
    std::vector<LoopbackResponse> Script;
    // Counts every scripted answer given and runs on past the end of Script; Answer clamps it to
    // the last index.
    size_t NextScripted = 0;
};
} // namespace

// Returns a copy of the first match. Later headers of the same name can be read only from Headers.
std::optional<std::string> LoopbackRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : Headers)
        if (SameNameIgnoringCase(key, name))
            return value;
    return std::nullopt;
}

LoopbackResponse LoopbackResponse::Text(std::string body, int status)
{
    LoopbackResponse response;
    response.Status = status;
    response.Body = std::move(body);
    response.Headers.push_back({"Content-Type", "text/plain; charset=utf-8"});
    return response;
}

LoopbackResponse LoopbackResponse::Json(std::string body, int status)
{
    LoopbackResponse response;
    response.Status = status;
    response.Body = std::move(body);
    response.Headers.push_back({"Content-Type", "application/json; charset=utf-8"});
    return response;
}

LoopbackResponse LoopbackResponse::Redirect(std::string location, int status)
{
    LoopbackResponse response = Text("moved", status);
    response.Headers.push_back({"Location", std::move(location)});
    return response;
}

// Body stays empty, since the filler is produced while sending. Without an announced length the
// body goes out chunked.
LoopbackResponse LoopbackResponse::Streamed(LoopbackStream stream, std::optional<uint64_t> announcedLength)
{
    LoopbackResponse response;
    response.Headers.push_back({"Content-Type", "application/octet-stream"});
    response.Stream = stream;
    response.AnnouncedLength = announcedLength;
    return response;
}

// Handlers and sessions refer to the state by plain reference: it owns the io_context, so it
// outlives every handler, which the io_context destroys with itself.
struct LoopbackHttpServer::State
{
    Scheme ServerScheme = Scheme::Http;
    std::unique_ptr<TestCertificate> Certificate;
    // Declared before Io and so destroyed after it: HTTPS sessions held by pending handlers go
    // away with Io while their context still exists.
    asio::ssl::context Ssl{asio::ssl::context::tls_server};
    asio::io_context Io;
    tcp::acceptor Acceptor{Io};
    uint16_t Port = 0;
    std::thread Thread;

    // Guards Routes and Requests, which the server thread and the threads calling the public
    // methods both use.
    mutable std::mutex Mutex;
    std::map<std::pair<std::string, std::string>, RouteEntry> Routes;
    std::vector<LoopbackRequest> Requests;

    // Runs on the server thread once per request. An exact method match wins over a "*" route for
    // the same path.
    LoopbackResponse Answer(const LoopbackRequest& request)
    {
        LoopbackHandler handler;
        {
            std::lock_guard lock(Mutex);
            // Recorded before the lookup, so requests that end in a 404 are counted too.
            Requests.push_back(request);
            auto it = Routes.find({request.Method, request.Path});
            if (it == Routes.end())
                it = Routes.find({"*", request.Path});
            if (it == Routes.end())
                return LoopbackResponse::Text("no route for " + request.Method + " " + request.Path, 404);
            RouteEntry& route = it->second;
            if (!route.Script.empty())
            {
                // With two scripted answers, successive requests get index 0, 1, 1, 1 and so on.
                size_t index = std::min(route.NextScripted, route.Script.size() - 1);
                ++route.NextScripted;
                return route.Script[index];
            }
            // Copied, so another thread may replace the route while this handler is still running.
            handler = route.Handler;
        }
        // Outside the lock, so a handler may read the request record.
        try
        {
            return handler(request);
        }
        catch (const std::exception& error)
        {
            // An exception that left this function would pass through io_context::run and end the
            // process. A route scripted with no answers lands here as well, because calling its
            // empty handler throws std::bad_function_call.
            return LoopbackResponse::Text(std::string("handler threw: ") + error.what(), 500);
        }
    }

    void Accept();
};

namespace
{

// One connection, over plain TCP or TLS depending on Stream. Each pending operation captures a
// shared_ptr to the session, so it lives as long as something is outstanding and is destroyed once
// a handler returns without starting more work. Operations run one after another, which lets them
// share the members below.
template <typename Stream> class Session : public std::enable_shared_from_this<Session<Stream>>
{
public:
    Session(LoopbackHttpServer::State& server, Stream stream)
        : _server(server), _stream(std::move(stream)), _timer(server.Io)
    {
    }

    // Kept apart from the constructor because shared_from_this works only once a shared_ptr owns
    // the object. A failed handshake starts nothing further, so the session simply goes away.
    void Start()
    {
        if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>)
        {
            _stream.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code error)
                                    {
                                        if (!error)
                                            self->Read();
                                    });
        }
        else
            Read();
    }

private:
    void Read()
    {
        // Clears what the previous request on a kept-alive connection left. _buffer is not
        // cleared, as it may already hold the first bytes of the next request.
        _request = {};
        http::async_read(_stream, _buffer, _request,
                         [self = this->shared_from_this()](beast::error_code error, size_t)
                         {
                             if (!error)
                                 self->Handle();
                         });
    }

    void Handle()
    {
        LoopbackRequest request;
        request.Method = std::string(_request.method_string());
        request.Target = std::string(_request.target());
        size_t question = request.Target.find('?');
        // "/a?x=1" gives the path "/a" and the query "x=1". With no '?', `question` is npos and
        // substr takes the whole target.
        request.Path = request.Target.substr(0, question);
        if (question != std::string::npos)
            request.Query = request.Target.substr(question + 1);
        for (const auto& field : _request)
            request.Headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        request.Body = _request.body();
        // The handler runs right here on the server thread, so a slow one holds up all
        // connections. DelaySeconds waits on a timer instead and leaves the thread free.
        _answer = _server.Answer(request);
        if (_answer.DelaySeconds > 0.0)
        {
            _timer.expires_after(std::chrono::milliseconds(static_cast<long>(_answer.DelaySeconds * 1000.0)));
            _timer.async_wait(
                [self = this->shared_from_this()](beast::error_code error)
                {
                    if (!error)
                        self->Write();
                });
        }
        else
            Write();
    }

    void Write()
    {
        // Checked first, so it overrides a stream or an announced length. A delay has already
        // passed by now, so the two can be combined.
        if (_answer.CloseWithoutAnswer)
        {
            Close();
            return;
        }
        if (_answer.Stream || _answer.AnnouncedLength)
        {
            WriteRaw();
            return;
        }
        _response = {};
        _response.version(_request.version());
        _response.result(static_cast<unsigned>(_answer.Status));
        // `set` replaces a field of the same name, so of repeated headers only the last is sent.
        // WriteRaw sends them all.
        for (const auto& [name, value] : _answer.Headers)
            _response.set(name, value);
        _response.body() = _answer.Body;
        _response.keep_alive(_request.keep_alive());
        // Has to follow the body assignment, since it derives Content-Length from the body.
        _response.prepare_payload();
        http::async_write(_stream, _response,
                          [self = this->shared_from_this()](beast::error_code error, size_t)
                          {
                              if (error)
                                  return;
                              if (self->_response.keep_alive())
                                  self->Read();
                              else
                                  self->Close();
                          });
    }

    // Headers and body written by hand, so the length may lie and the body may come in timed
    // pieces. The connection closes after.
    void WriteRaw()
    {
        auto status = static_cast<http::status>(_answer.Status);
        _raw = "HTTP/1.1 " + std::to_string(_answer.Status) + " " + std::string(http::obsolete_reason(status)) + "\r\n";
        for (const auto& [name, value] : _answer.Headers)
            _raw += name + ": " + value + "\r\n";
        // Without an announced length the end of the body is marked by chunking; with one, the
        // number is sent as given. A 10-byte stream announced as 100 sends "Content-Length: 100",
        // ten bytes, and then closes.
        _chunked = !_answer.AnnouncedLength;
        _raw += _chunked ? std::string("Transfer-Encoding: chunked\r\n")
                         : "Content-Length: " + std::to_string(*_answer.AnnouncedLength) + "\r\n";
        _raw += "Connection: close\r\n\r\n";
        if (!_answer.Stream)
            _raw += _chunked ? Chunk(_answer.Body) : _answer.Body;
        // A plain body is already in _raw, so zero makes WritePiece go straight to the ending.
        _streamLeft = _answer.Stream ? _answer.Stream->Bytes : 0;
        asio::async_write(_stream, asio::buffer(_raw),
                          [self = this->shared_from_this()](beast::error_code error, size_t)
                          {
                              if (error)
                                  self->Close();
                              else
                                  self->WritePiece();
                          });
    }

    // Sends one piece and is called again when that write, and any pause, is over. 150000 bytes in
    // pieces of 65536 go out as 65536, 65536 and 18928.
    void WritePiece()
    {
        if (_streamLeft == 0)
        {
            if (!_chunked)
            {
                Close();
                return;
            }
            // The zero-size chunk tells the client that the body is complete.
            _raw = "0\r\n\r\n";
            _chunked = false;
            asio::async_write(_stream, asio::buffer(_raw),
                              [self = this->shared_from_this()](beast::error_code, size_t) { self->Close(); });
            return;
        }
        // At least one byte is taken each time, so a PieceBytes of zero still makes progress.
        size_t size =
            static_cast<size_t>(std::min<uint64_t>(_streamLeft, std::max<size_t>(1, _answer.Stream->PieceBytes)));
        _streamLeft -= size;
        std::string piece(size, 'x');
        _raw = _chunked ? Chunk(piece) : std::move(piece);
        asio::async_write(_stream, asio::buffer(_raw),
                          [self = this->shared_from_this()](beast::error_code error, size_t)
                          {
                              if (error)
                              {
                                  self->Close();
                                  return;
                              }
                              double pause = self->_answer.Stream->SecondsBetweenPieces;
                              if (pause <= 0.0)
                              {
                                  self->WritePiece();
                                  return;
                              }
                              self->_timer.expires_after(std::chrono::microseconds(static_cast<long>(pause * 1e6)));
                              self->_timer.async_wait(
                                  [self](beast::error_code waitError)
                                  {
                                      if (!waitError)
                                          self->WritePiece();
                                  });
                          });
    }

    // Frames data as its size in hexadecimal, a line break, the data and another line break: 26
    // bytes start with "1a". Empty data yields nothing, because a chunk of size zero would end the
    // body.
    static std::string Chunk(const std::string& data)
    {
        if (data.empty())
            return {};
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", data.size());
        return size + data + "\r\n";
    }

    // Closes the TCP socket directly, so an HTTPS client gets no TLS closing message. Errors are
    // ignored because the peer may already have gone.
    void Close()
    {
        beast::error_code ignored;
        beast::get_lowest_layer(_stream).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(_stream).socket().close(ignored);
    }

    LoopbackHttpServer::State& _server;
    Stream _stream;
    asio::steady_timer _timer;
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    http::response<http::string_body> _response;
    // Kept as a member because delayed writes and later pieces read it after Handle has returned.
    LoopbackResponse _answer;
    // Asio only refers to these bytes, so they must stay unchanged until the write in progress
    // completes.
    std::string _raw;
    bool _chunked = false;
    uint64_t _streamLeft = 0;
};

} // namespace

// Takes one connection and then arms itself for the next. The pending accept also gives
// io_context::run work to wait for; an error ends the loop.
void LoopbackHttpServer::State::Accept()
{
    Acceptor.async_accept(
        [self = this](beast::error_code error, tcp::socket socket)
        {
            if (error)
                return;
            if (self->ServerScheme == Scheme::Https)
            {
                beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), self->Ssl);
                std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(*self, std::move(stream))->Start();
            }
            else
                std::make_shared<Session<beast::tcp_stream>>(*self, beast::tcp_stream(std::move(socket)))->Start();
            self->Accept();
        });
}

LoopbackHttpServer::LoopbackHttpServer(Scheme scheme) : _state(std::make_unique<State>())
{
    _state->ServerScheme = scheme;
    if (scheme == Scheme::Https)
    {
        _state->Certificate = std::make_unique<TestCertificate>();
        const std::string& certificate = _state->Certificate->CertificatePem();
        const std::string& key = _state->Certificate->PrivateKeyPem();
        _state->Ssl.use_certificate_chain(asio::buffer(certificate.data(), certificate.size()));
        _state->Ssl.use_private_key(asio::buffer(key.data(), key.size()), asio::ssl::context::pem);
    }
    // Port 0 lets the system choose a free port, which is read back after the bind.
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    _state->Acceptor.open(endpoint.protocol());
    _state->Acceptor.set_option(asio::socket_base::reuse_address(true));
    _state->Acceptor.bind(endpoint);
    _state->Acceptor.listen();
    _state->Port = _state->Acceptor.local_endpoint().port();
    // Must come before the thread starts, or run() would find no work and return at once.
    _state->Accept();
    // Started last, so an exception from the setup above leaves no running thread behind.
    _state->Thread = std::thread([state = _state.get()] { state->Io.run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Stopping drops pending operations, and the join waits for a handler that is still running.
    // Only then is the acceptor closed, when no other thread can be using it. Destroying the
    // server from inside one of its own handlers would make the thread join itself.
    _state->Io.stop();
    _state->Thread.join();
    beast::error_code ignored;
    _state->Acceptor.close(ignored);
}

// Needs no lock: the port is written before the thread starts and not changed afterwards.
uint16_t LoopbackHttpServer::Port() const
{
    return _state->Port;
}

std::string LoopbackHttpServer::BaseUrl() const
{
    return std::string(_state->ServerScheme == Scheme::Https ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(_state->Port);
}

std::string LoopbackHttpServer::Url(std::string_view path) const
{
    return BaseUrl() + std::string(path);
}

std::string LoopbackHttpServer::CertificateFile() const
{
    return _state->Certificate ? _state->Certificate->CertificateFile().string() : std::string();
}

void LoopbackHttpServer::Route(std::string method, std::string path, LoopbackHandler handler)
{
    std::lock_guard lock(_state->Mutex);
    // A fresh entry replaces the old one whole, so an earlier script and its position are dropped
    // too.
    RouteEntry entry;
    entry.Handler = std::move(handler);
    _state->Routes[{std::move(method), std::move(path)}] = std::move(entry);
}

void LoopbackHttpServer::Route(std::string method, std::string path, LoopbackResponse response)
{
    Route(std::move(method), std::move(path), [response](const LoopbackRequest&) { return response; });
}

// Takes the place of a handler registered for the same method and path, and service does not
// return to that handler when the answers run out.
void LoopbackHttpServer::Script(std::string method, std::string path, std::vector<LoopbackResponse> answers)
{
    std::lock_guard lock(_state->Mutex);
    RouteEntry entry;
    entry.Script = std::move(answers);
    _state->Routes[{std::move(method), std::move(path)}] = std::move(entry);
}

std::vector<LoopbackRequest> LoopbackHttpServer::Requests() const
{
    std::lock_guard lock(_state->Mutex);
    // Returns a copy made under the lock, since the server thread may append to the original at
    // any moment.
    return _state->Requests;
}

// Counts requests of every method, with the query left out of the comparison.
size_t LoopbackHttpServer::RequestCount(std::string_view path) const
{
    std::lock_guard lock(_state->Mutex);
    return static_cast<size_t>(std::count_if(_state->Requests.begin(), _state->Requests.end(),
                                             [&](const LoopbackRequest& request) { return request.Path == path; }));
}

} // namespace TestSupport
