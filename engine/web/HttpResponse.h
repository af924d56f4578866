#pragma once
// What came back from one HTTP exchange: a transport outcome (Error), and when the server
// answered, its status, headers and body. An HTTP error status is an answer (Error None, a
// status outside 2xx); only cancellation ends the request's task instead of a response.
// A plain value; main thread in practice.

#include "engine/web/HttpRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class HttpError
{
    None,
    // Not an absolute http(s) URL, or the client refused the request before sending it, or
    // refused to follow a redirect (ErrorText then starts "redirect refused").
    InvalidRequest,
    // The host name did not resolve.
    Resolve,
    // No connection: refused, unreachable, reset before an answer.
    Connect,
    // The TLS handshake failed or the certificate did not verify.
    Tls,
    // The connect or total time-out ran out.
    TimedOut,
    // The body was longer than the request's MaxBodyBytes, or a download would not fit the disk.
    TooLarge,
    // Any other transport failure: a broken or malformed answer, a write error of a download.
    Transport,
};

struct HttpResponse
{
    HttpError Error = HttpError::None;
    // The transport's words for Error; empty when Error is None.
    std::string ErrorText;
    // HTTP status of the last answer (after redirects); 0 when none arrived.
    int StatusCode = 0;
    // Headers of the last answer in arrival order, names as the server wrote them.
    std::vector<HttpHeader> Headers;
    // The body; empty for downloads to a file.
    std::string Body;
    // Bytes of body received (written to the file, for downloads).
    uint64_t BodyBytes = 0;
    // The URL that answered, after redirects.
    std::string EffectiveUrl;

    // The transport worked and the status is 2xx.
    bool Succeeded() const { return Error == HttpError::None && StatusCode >= 200 && StatusCode < 300; }
    // The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
    // The declared Content-Length, when there is a valid one.
    std::optional<uint64_t> ContentLength() const;

    static const char* ErrorName(HttpError error);
};

} // namespace Engine
