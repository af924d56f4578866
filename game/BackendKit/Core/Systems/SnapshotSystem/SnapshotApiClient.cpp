#include "BackendKit/Core/Systems/SnapshotSystem/SnapshotApiClient.h"

#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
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
    : WebApiClient(ClassId, std::move(authenticator), std::move(host), apiKey, runtime)
{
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

Response<std::string> SnapshotApiClient::ReadText(const Engine::HttpResponse& reply, const char* method) const
{
    return ValidateAsync(reply, method);
}

ISnapshotApiClient::Result<std::optional<std::vector<Models::SnapshotPayload>>>
SnapshotApiClient::GetSnapshotsAsync(Engine::CancellationToken ct)
{
    using List = std::optional<std::vector<Models::SnapshotPayload>>;
    auto get = [ct](WebApi::WebApiTransport& transport)
    { return transport.SendWithKey(Engine::HttpRequest::Get(SNAPSHOT_URL_PATH), ct); };
    return Call<List>("GetSnapshotsAsync", std::move(get), &Models::SnapshotPayload::ListFromText);
}

ISnapshotApiClient::Result<Models::SnapshotPayload>
SnapshotApiClient::DownloadSnapshotAsync(Requests::DownloadSnapshotRequest request, Engine::CancellationToken ct)
{
    auto get = [request = std::move(request), ct](WebApi::WebApiTransport& transport)
    {
        return transport.SendWithKey(Engine::HttpRequest::Get(std::string(SNAPSHOT_URL_PATH) + "/" +
                                                              Engine::UrlEscape::Component(request.SnapshotId())),
                                     ct);
    };
    return Call<Models::SnapshotPayload>("DownloadSnapshotAsync", std::move(get), &Models::SnapshotPayload::FromText);
}

ISnapshotApiClient::Result<nlohmann::ordered_json>
SnapshotApiClient::DownloadSnapshotJObjectAsync(Requests::DownloadSnapshotJObjectRequest request,
                                                Engine::CancellationToken ct)
{
    // The content lies at the record's location, fetched with no header at all.
    auto get = [request = std::move(request), ct](WebApi::WebApiTransport& transport)
    { return transport.SendToLocation(request.Location(), ct); };
    auto parse = [](const std::string& text)
    {
        nlohmann::ordered_json content = nlohmann::ordered_json::parse(text, nullptr, false);
        if (content.is_discarded() || !content.is_object())
            throw Engine::FormatException("The snapshot content is not a JSON object.");
        return content;
    };
    return Call<nlohmann::ordered_json>("DownloadSnapshotJObjectAsync", std::move(get), parse);
}

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
