#pragma once
// The snapshot calls: the list and the single read go to the configured host with the bearer key,
// the content download to the record's location, which must be https on that same host, with no
// header at all. The session is tested first (nothing is sent without one); one attempt, no
// retry. Every failure becomes a failed result with the web API's texts; writes no log lines.
// Owned by the snapshot system; main thread.

#include "BackendKit/Core/Systems/SnapshotSystem/ISnapshotApiClient.h"
#include "BackendKit/Core/WebApi/WebApiClient.h"
#include "engine/web/HttpResponse.h"

#include <memory>
#include <string>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem
{

class SnapshotApiClient final : public ISnapshotApiClient, public WebApi::WebApiClient
{
public:
    static constexpr const char* ClassId = "SnapshotApiClient";
    static constexpr const char* OMNIRA_VERSION = "/api/v1";
    static constexpr const char* SNAPSHOT_URL_PATH = "/api/v1/snapshots";

    // Throws Engine::ArgumentNullException for a missing authenticator.
    SnapshotApiClient(std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator, std::string host,
                      const std::string& apiKey, Engine::Runtime& runtime);

    Result<std::optional<std::vector<Models::SnapshotPayload>>>
    GetSnapshotsAsync(Engine::CancellationToken ct) override;
    Result<Models::SnapshotPayload> DownloadSnapshotAsync(Requests::DownloadSnapshotRequest request,
                                                          Engine::CancellationToken ct) override;
    Result<nlohmann::ordered_json> DownloadSnapshotJObjectAsync(Requests::DownloadSnapshotJObjectRequest request,
                                                                Engine::CancellationToken ct) override;

    // The reply's text, or the status or empty-content failure naming the operation.
    static Utility::Responses::Response<std::string> ValidateAsync(const Engine::HttpResponse& reply,
                                                                   const std::string& methodName);

protected:
    // The snapshot API's reading: ValidateAsync.
    Utility::Responses::Response<std::string> ReadText(const Engine::HttpResponse& reply,
                                                       const char* method) const override;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem
