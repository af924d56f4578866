#pragma once
// The HTTP side of the kit's web API clients (surveys, help requests, snapshots): requests to the
// configured host with the bearer key, downloads of a location the API handed out, and the
// failure texts every client gives. The key leaves only over https to the configured host, and a
// location is fetched only over https from that same host; redirects are never followed. A
// time-out ends like a cancellation, other transport failures throw WebApiRequestException.
// Writes no log lines. Owned by one API client; main thread.

#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/web/HttpRequest.h"
#include "engine/web/HttpResponse.h"

#include <cstdint>
#include <exception>
#include <string>

namespace Engine
{
class HttpClient;
class Runtime;
} // namespace Engine

namespace Zandori::Omnira::Core::WebApi
{

class WebApiTransport
{
public:
    // Replies larger than this are refused; the web API's answers are small JSON documents.
    static constexpr uint64_t MaxReplyBytes = 4ull * 1024 * 1024;
    // A snapshot's content may be a larger document.
    static constexpr uint64_t MaxContentBytes = 16ull * 1024 * 1024;

    // `host` is scheme and authority ("https://api.example:8443"); paths are appended as text.
    WebApiTransport(Engine::Runtime& runtime, std::string host, const std::string& apiKey);

    const std::string& Host() const { return _host; }

    // Sends `request` (its Url a path beginning with "/") to the host with the authorisation header.
    Engine::Task<Engine::HttpResponse> SendWithKey(Engine::HttpRequest request, Engine::CancellationToken ct);
    // GET of `location` as a whole URL, with no header added.
    Engine::Task<Engine::HttpResponse> SendToLocation(std::string location, Engine::CancellationToken ct);

    // The text of a 2xx reply that is not blank, or the status or empty-content failure naming the
    // client (the survey and help-request clients' reading).
    static Utility::Responses::Response<std::string> GetHttpResponseContent(const Engine::HttpResponse& reply,
                                                                            const std::string& classId);

    // The failed result's error for an error caught in a client call: the invalid-session,
    // cancellation or unexpected-error text naming the client and its operation.
    static std::exception_ptr Failure(const std::exception_ptr& error, const std::string& classId,
                                      const std::string& operation);
    // "[{0}] {1} request was canceled: {2}".
    static std::exception_ptr CancelledFailure(const std::string& classId, const std::string& operation,
                                               const std::exception_ptr& error);

private:
    Engine::Task<Engine::HttpResponse> Send(Engine::HttpRequest request, Engine::CancellationToken ct);

    Engine::HttpClient* _httpClient;
    std::string _host;
    std::string _authenticationHeader;
};

} // namespace Zandori::Omnira::Core::WebApi
