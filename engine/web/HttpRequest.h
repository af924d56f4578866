#pragma once
// One HTTP request as the client sends it: method, absolute http(s) URL, headers, body and its
// time-outs. A plain value; build it on any thread, hand it to HttpClient on the main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

enum class HttpMethod
{
    Get,
    Post,
    Put,
    Delete,
    Head,
};

struct HttpHeader
{
    std::string Name;
    std::string Value;
};

struct HttpRequest
{
    HttpMethod Method = HttpMethod::Get;
    // Absolute, "http://" or "https://"; anything else ends as HttpError::InvalidRequest.
    std::string Url;
    std::vector<HttpHeader> Headers;
    // Sent as is for POST and PUT (set a Content-Type header to say what it is).
    std::string Body;
    // Seconds to establish the connection (TLS included); zero or less uses the client's default.
    double ConnectTimeoutSeconds = 0.0;
    // Seconds for the whole exchange, body included; zero or less uses the client's default.
    double TimeoutSeconds = 0.0;
    // A PEM file of certificate authorities trusted for this request in place of the client's (a test or
    // staging server with its own authority); empty uses the client's. Followed redirects stay on the request's
    // host, so they are checked against the same authorities.
    std::string CaFile;
    // Redirects are not followed unless asked for; a followed one must stay on https and on the
    // request's own host, checked at every hop.
    bool FollowRedirects = false;
    // The most body bytes accepted (held in memory, or written to the file of a download): a
    // larger announced length is refused before the body is read and a longer stream is cut
    // off, both as HttpError::TooLarge.
    static constexpr uint64_t DefaultMaxBodyBytes = 8ull * 1024 * 1024;
    uint64_t MaxBodyBytes = DefaultMaxBodyBytes;
    // Downloads only: asked once a 2xx answer's headers are in and before any of its body is written,
    // with the announced length (none when the answer gives none), so the caller can make room on the
    // disk first. Runs on the main thread inside the client's Poll, before the client's own free-space
    // check. False, or an exception, ends the request as HttpError::TooLarge.
    std::function<bool(std::optional<uint64_t> length)> AcceptBody;

    static HttpRequest Get(std::string url)
    {
        HttpRequest request;
        request.Url = std::move(url);
        return request;
    }
    // A POST of UTF-8 JSON text with "Content-Type: application/json; charset=utf-8".
    static HttpRequest PostJson(std::string url, std::string json)
    {
        HttpRequest request;
        request.Method = HttpMethod::Post;
        request.Url = std::move(url);
        request.Body = std::move(json);
        request.Headers.push_back({"Content-Type", "application/json; charset=utf-8"});
        return request;
    }
};

} // namespace Engine
