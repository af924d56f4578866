#pragma once
// A real HTTP or HTTPS server on 127.0.0.1 for tests of web code: routes by method and path,
// fixed or computed answers, scripted answer sequences, delays, connections dropped without an
// answer, redirects, long bodies streamed in pieces (chunked, or under an announced length that
// need not be true), and a record of every request. HTTPS uses a certificate made at start (TestCertificate);
// clients trust CertificateFile(). Runs on its own thread (Boost.Beast over Asio); handlers run
// there too. Owned by the test; the calls below are thread-safe.

#include "support/TestCertificate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TestSupport
{

struct LoopbackRequest
{
    std::string Method; // "GET", "POST", ...
    std::string Target; // path and query as sent
    std::string Path;   // without the query
    std::string Query;  // after '?', still escaped
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    // First header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
};

// A long body sent piece by piece in place of LoopbackResponse::Body: Bytes bytes of filler,
// PieceBytes at a time and SecondsBetweenPieces apart.
struct LoopbackStream
{
    uint64_t Bytes = 0;
    size_t PieceBytes = 64 * 1024;
    double SecondsBetweenPieces = 0.0;
};

struct LoopbackResponse
{
    int Status = 200;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // Seconds to wait before answering; the server keeps serving other connections meanwhile.
    double DelaySeconds = 0.0;
    // Close the connection after reading the request, with no answer at all.
    bool CloseWithoutAnswer = false;
    // Streamed after the headers, chunked unless AnnouncedLength is set; the connection closes
    // after it.
    std::optional<LoopbackStream> Stream;
    // Sent as the Content-Length whatever the real length of the body or stream; the connection
    // closes after the body.
    std::optional<uint64_t> AnnouncedLength;

    static LoopbackResponse Text(std::string body, int status = 200);
    static LoopbackResponse Json(std::string body, int status = 200);
    // A redirect to `location`, which may be relative.
    static LoopbackResponse Redirect(std::string location, int status = 302);
    static LoopbackResponse Streamed(LoopbackStream stream, std::optional<uint64_t> announcedLength = std::nullopt);
    static LoopbackResponse Delayed(LoopbackResponse response, double seconds)
    {
        response.DelaySeconds = seconds;
        return response;
    }
};

using LoopbackHandler = std::function<LoopbackResponse(const LoopbackRequest&)>;

class LoopbackHttpServer
{
public:
    enum class Scheme
    {
        Http,
        Https,
    };

    // Listens on a free port at once.
    explicit LoopbackHttpServer(Scheme scheme = Scheme::Http);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t Port() const;
    // "http://127.0.0.1:<port>" or "https://..."; Url("/a") appends a path.
    std::string BaseUrl() const;
    std::string Url(std::string_view path) const;
    // HTTPS only: the PEM file to trust; empty for HTTP.
    std::string CertificateFile() const;

    // `method` "*" matches any method; paths match exactly, without the query. A later route for the
    // same method and path replaces the earlier one. Unrouted requests get 404.
    void Route(std::string method, std::string path, LoopbackHandler handler);
    void Route(std::string method, std::string path, LoopbackResponse response);
    // Answers in order, one per request; the last one repeats.
    void Script(std::string method, std::string path, std::vector<LoopbackResponse> answers);

    std::vector<LoopbackRequest> Requests() const;
    size_t RequestCount(std::string_view path) const;

private:
public:
    struct State;

private:
    std::unique_ptr<State> _state;
};

} // namespace TestSupport
