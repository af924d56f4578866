/*
 * Sends web API requests and turns their outcome into a response or an error with a uniform text.
 * The two public senders check the address, set a body limit and hand over to Send, which converts
 * transport errors into exceptions. An HTTP error status is not a transport error: it comes back
 * as a normal response, and GetHttpResponseContent turns it into a failed result. Exceptions
 * caught by a client go through Failure, which picks the text by exception type.
 */
#include "BackendKit/Core/WebApi/WebApiTransport.h"

#include "BackendKit/Core/WebApi/WebApiRequestException.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskCanceledException.h"
#include "engine/web/HttpClient.h"
#include "engine/web/HttpStatus.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace Zandori::Omnira::Core::WebApi
{

namespace
{

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The authority of an https URL ("host:port", lower case), or none for any other URL.
std::optional<std::string> HttpsAuthority(const std::string& url)
{
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || Lower(url.substr(0, scheme.size())) != scheme)
        return std::nullopt;
    std::string rest = url.substr(scheme.size());
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty())
        return std::nullopt;
    return Lower(authority);
}

} // namespace

WebApiTransport::WebApiTransport(Engine::Runtime& runtime, std::string host, const std::string& apiKey)
    : _httpClient(&Engine::HttpClient::Ensure(runtime)), _host(std::move(host)),
      _authenticationHeader("Bearer " + apiKey)
{
}

Engine::Task<Engine::HttpResponse> WebApiTransport::SendWithKey(Engine::HttpRequest request,
                                                                Engine::CancellationToken ct)
{
    // The key is the application's: it must never cross the network in clear text.
    if (!HttpsAuthority(_host))
        throw WebApiRequestException("The web API host is not an https address; the API key is not sent.");
    request.Url = _host + request.Url;
    // Replaces whatever limit the caller had put into the request.
    request.MaxBodyBytes = MaxReplyBytes;
    request.Headers.push_back({"Authorization", _authenticationHeader});
    Engine::Task<Engine::HttpResponse> sending = Send(std::move(request), ct);
    co_return co_await sending;
}

Engine::Task<Engine::HttpResponse> WebApiTransport::SendToLocation(std::string location, Engine::CancellationToken ct)
{
    // The location comes from a server answer: fetch it only from the web API's own host.
    std::optional<std::string> hostAuthority = HttpsAuthority(_host);
    std::optional<std::string> locationAuthority = HttpsAuthority(location);
    if (!hostAuthority || !locationAuthority || *hostAuthority != *locationAuthority)
        throw WebApiRequestException("The snapshot location is not an https address on the web API host.");
    Engine::HttpRequest request = Engine::HttpRequest::Get(std::move(location));
    request.MaxBodyBytes = MaxContentBytes;
    Engine::Task<Engine::HttpResponse> sending = Send(std::move(request), ct);
    co_return co_await sending;
}

Engine::Task<Engine::HttpResponse> WebApiTransport::Send(Engine::HttpRequest request, Engine::CancellationToken ct)
{
    // Following a redirect would lead to an address that the checks in the two senders never saw.
    // With this off, a 302 arrives as an ordinary response and fails the 2xx test of
    // GetHttpResponseContent.
    request.FollowRedirects = false;
    Engine::Task<Engine::HttpResponse> sending = _httpClient->Send(std::move(request), ct);
    Engine::HttpResponse response = co_await sending;
    // Must come before the general error test, which would otherwise report a time-out as
    // WebApiRequestException and lose the cancellation text that Failure gives it.
    if (response.Error == Engine::HttpError::TimedOut)
        throw Engine::TaskCanceledException("The request timed out: " + response.ErrorText);
    if (response.Error != Engine::HttpError::None)
        throw WebApiRequestException(std::string(Engine::HttpResponse::ErrorName(response.Error)) + ": " +
                                     response.ErrorText);
    co_return response;
}

Utility::Responses::Response<std::string> WebApiTransport::GetHttpResponseContent(const Engine::HttpResponse& reply,
                                                                                  const std::string& classId)
{
    using Utility::Responses::FailedWith;
    // The status is tested before the body, so a 500 with a blank body is reported by its status.
    // A 204 passes here but then fails as empty content.
    if (reply.StatusCode < 200 || reply.StatusCode > 299)
        return FailedWith<std::string>(Runtime::Exceptions::OmniraSystemException(fmt::format(
            "[{0}] API call failed with status code: {1}.", classId, Engine::HttpStatus::Name(reply.StatusCode))));
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(reply.Body))
        return FailedWith<std::string>(
            Runtime::Exceptions::OmniraSystemException(fmt::format("[{}] Empty response content.", classId)));
    return Utility::Responses::Response<std::string>(reply.Body);
}

// The cause is written into the message by FullText and is not attached as an inner exception.
std::exception_ptr WebApiTransport::CancelledFailure(const std::string& classId, const std::string& operation,
                                                     const std::exception_ptr& error)
{
    return std::make_exception_ptr(Runtime::Exceptions::OmniraSystemException(
        fmt::format("[{0}] {1} request was canceled: {2}", classId, operation, Engine::Exception::FullText(error))));
}

// `error` must not be null, as rethrowing a null pointer is undefined; Call passes the exception
// it has just caught.
std::exception_ptr WebApiTransport::Failure(const std::exception_ptr& error, const std::string& classId,
                                            const std::string& operation)
{
    const char* format = "[{0}] {1} Unexpected exception occurred: {2}";
    try
    {
        // Rethrowing is how the stored exception's type is found: the handlers below choose the
        // text, and any other type keeps the default format.
        std::rethrow_exception(error);
    }
    catch (const Runtime::Exceptions::InvalidSessionException&)
    {
        format = "[{0}] Session is invalid or expired for {1}. {2}";
    }
    catch (const Engine::OperationCanceledException&)
    {
        return CancelledFailure(classId, operation, error);
    }
    catch (...)
    {
    }
    // The format is chosen at run time, hence fmt::runtime. Both candidates take the same three
    // arguments in the same numbering, which a new one must keep.
    return std::make_exception_ptr(Runtime::Exceptions::OmniraSystemException(
        fmt::format(fmt::runtime(format), classId, operation, Engine::Exception::FullText(error))));
}

} // namespace Zandori::Omnira::Core::WebApi
