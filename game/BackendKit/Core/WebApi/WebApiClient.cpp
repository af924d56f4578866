/*
 * Holds the non-template part of the client base: the constructor and the two reply checks that
 * the templates in the header call. ReadText turns a reply into text, and Link then judges the
 * address a link reply carried.
 */
#include "BackendKit/Core/WebApi/WebApiClient.h"

#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::WebApi
{

using Utility::Responses::FailedWith;
using Utility::Responses::Response;

WebApiClient::WebApiClient(const char* classId, std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                           std::string host, const std::string& apiKey, Engine::Runtime& runtime)
    : _classId(classId), _transport(runtime, std::move(host), apiKey)
{
    // The parameter is tested before the move, because a moved-from pointer would be null.
    if (!authenticator)
        throw Engine::ArgumentNullException("authenticator");
    _authenticator = std::move(authenticator);
}

Response<std::string> WebApiClient::ReadText(const Engine::HttpResponse& reply, const char*) const
{
    return WebApiTransport::GetHttpResponseContent(reply, _classId);
}

// Both an absent value and "" become a failed result, so a successful link call never carries an
// empty address.
Response<std::string> WebApiClient::Link(std::optional<std::string> url, const char* method) const
{
    if (!url || url->empty())
        return FailedWith<std::string>(Runtime::Exceptions::OmniraSystemException(
            fmt::format("[{}] {} returned null or empty URL.", _classId, method)));
    return Response<std::string>(std::move(*url));
}

} // namespace Zandori::Omnira::Core::WebApi
