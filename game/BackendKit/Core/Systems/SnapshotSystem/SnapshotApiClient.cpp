#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotApiClient.h"

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/FormatException.h"
#include "engine/web/HttpStatus.h"
#include "engine/web/UrlEscape.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem
{

using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

SnapshotApiClient::SnapshotApiClient(std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                     std::string host, const std::string& apiKey, Engine::Runtime& runtime)
    : _httpClient(runtime, std::move(host), apiKey)
{
    if (!authenticator)
        throw Engine::ArgumentNullException("authenticator");
    _authenticator = std::move(authenticator);
}

Response<std::string> SnapshotApiClient::ValidateAsync(const Engine::HttpResponse& reply, const std::string& methodName)
{
    if (reply.StatusCode < 200 || reply.StatusCode > 299)
        return FailedWith<std::string>(
            OmniraSystemException(fmt::format("[{0}] {1} request failed with status code: {2}", ClassId, methodName,
                                              Engine::HttpStatus::Name(reply.StatusCode))));
    // A declared length of 0 is empty without looking at the body.
    std::string text = reply.ContentLength() == 0u ? std::string() : reply.Body;
    if (text.empty())
        return FailedWith<std::string>(
            OmniraSystemException(std::string("[") + ClassId + "] " + methodName + " response content is empty."));
    return Response<std::string>(std::move(text));
}

std::exception_ptr SnapshotApiClient::CreateSystemException(const std::string& methodName,
                                                            const std::exception_ptr& exception)
{
    return WebApi::WebApiTransport::CancelledFailure(ClassId, methodName, exception);
}

ISnapshotApiClient::Result<std::optional<std::vector<Models::SnapshotPayload>>>
SnapshotApiClient::GetSnapshotsAsync(Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using List = std::optional<std::vector<Models::SnapshotPayload>>;
    constexpr const char* method = "GetSnapshotsAsync";
    std::exception_ptr failure;
    try
    {
        _authenticator->GetSession();
        Engine::HttpRequest request = Engine::HttpRequest::Get(SNAPSHOT_URL_PATH);
        Engine::Task<Engine::HttpResponse> sending = _httpClient.SendWithKey(std::move(request), ct);
        Engine::HttpResponse reply = co_await sending;
        Response<std::string> text = ValidateAsync(reply, method);
        if (text.Failed())
            co_return Response<List>(text.Exception());
        co_return Response<List>(Models::SnapshotPayload::ListFromText(text.Payload()));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return Response<List>(WebApi::WebApiTransport::Failure(failure, ClassId, method));
}

ISnapshotApiClient::Result<Models::SnapshotPayload>
SnapshotApiClient::DownloadSnapshotAsync(Requests::DownloadSnapshotRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    constexpr const char* method = "DownloadSnapshotAsync";
    std::exception_ptr failure;
    try
    {
        _authenticator->GetSession();
        Engine::HttpRequest get = Engine::HttpRequest::Get(std::string(SNAPSHOT_URL_PATH) + "/" +
                                                           Engine::UrlEscape::Component(request.SnapshotId()));
        Engine::Task<Engine::HttpResponse> sending = _httpClient.SendWithKey(std::move(get), ct);
        Engine::HttpResponse reply = co_await sending;
        Response<std::string> text = ValidateAsync(reply, method);
        if (text.Failed())
            co_return Response<Models::SnapshotPayload>(text.Exception());
        co_return Response<Models::SnapshotPayload>(Models::SnapshotPayload::FromText(text.Payload()));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return Response<Models::SnapshotPayload>(WebApi::WebApiTransport::Failure(failure, ClassId, method));
}

ISnapshotApiClient::Result<nlohmann::ordered_json>
SnapshotApiClient::DownloadSnapshotJObjectAsync(Requests::DownloadSnapshotJObjectRequest request,
                                                Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    constexpr const char* method = "DownloadSnapshotJObjectAsync";
    std::exception_ptr failure;
    try
    {
        _authenticator->GetSession();
        Engine::Task<Engine::HttpResponse> sending = _httpClient.SendToLocation(request.Location(), ct);
        Engine::HttpResponse reply = co_await sending;
        Response<std::string> text = ValidateAsync(reply, method);
        if (text.Failed())
            co_return Response<nlohmann::ordered_json>(text.Exception());
        nlohmann::ordered_json content = nlohmann::ordered_json::parse(text.Payload(), nullptr, false);
        if (content.is_discarded() || !content.is_object())
            throw Engine::FormatException("The snapshot content is not a JSON object.");
        co_return Response<nlohmann::ordered_json>(std::move(content));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return Response<nlohmann::ordered_json>(WebApi::WebApiTransport::Failure(failure, ClassId, method));
}

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
