#pragma once
// HTTP(S) requests on libcurl's multi interface, driven once per frame from the frame loop's
// input stage: nothing blocks the frame, and every result reaches game code on the main thread
// as the request's Task result. TLS peers are always verified (against the request's CaFile, else
// the client's CaFile, else the system's authorities); every request has a connect and a total time-out. A cancelled
// token ends the request's task cancelled (TaskCanceledException) at once and drops the
// transfer in the next frame. Destroying the client cancels what is still running.
// Redirects are followed only when the request asks, hop by hop and only to https on the
// request's own host and port; any other hop ends the request before anything is sent to it.
// Bodies are held to the request's MaxBodyBytes. Finished download files are synced and renamed
// on a job worker, and their task completes on the main thread after.
// One per runtime through Ensure, or made directly for a private set of options.
// Main thread only. Requests are taken by value: under the co_await rule (Task.h), build the
// request in a named local and keep the task in one before awaiting it.

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/web/HttpRequest.h"
#include "engine/web/HttpResponse.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

struct HttpClientOptions
{
    // A PEM file of certificate authorities trusted in place of the system's; empty uses the
    // system's. Tests point it at their loopback server's certificate.
    std::string CaFile;
    // Defaults for requests that set no time-out of their own, in seconds.
    double ConnectTimeoutSeconds = 10.0;
    double TimeoutSeconds = 100.0;
    std::string UserAgent = "birdtown";
};

class HttpClient : public IRuntimeSubsystem
{
public:
    explicit HttpClient(Runtime& runtime, HttpClientOptions options = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The runtime's shared client, made with default options on first use.
    static HttpClient& Ensure(Runtime& runtime);

    const HttpClientOptions& Options() const { return _options; }
    // Applies to requests started afterwards.
    void SetCaFile(std::string path) { _options.CaFile = std::move(path); }

    // Sends the request; the task ends with the response (transport failures included, see
    // HttpResponse::Error) or cancelled through `token`.
    Task<HttpResponse> Send(HttpRequest request, CancellationToken token = {});
    // Streams the body of a 2xx answer into `path`: written to a temporary file beside it and
    // renamed over it only once the whole body arrived, so `path` holds the old file or the
    // complete new one; the task ends once a job worker has synced and renamed it. Any other
    // status leaves `path` alone and puts the answer's body (its first 64 KiB) in the response.
    // The folder of `path` must exist; an announced length past its free space ends as
    // HttpError::TooLarge before anything is written.
    Task<HttpResponse> DownloadToFile(HttpRequest request, std::filesystem::path path, CancellationToken token = {});

    // Requests started and not yet finished or dropped.
    size_t ActiveCount() const { return _transfers.size() + _settling.size(); }

    // Moves transfers on and finishes completed ones; the frame loop calls it every frame.
    void Poll();

private:
    struct Transfer;

    Task<HttpResponse> Start(std::unique_ptr<Transfer> transfer, CancellationToken token);
    bool Configure(Transfer& transfer);
    bool FollowRedirect(Transfer& transfer, int curlCode);
    void Finish(Transfer& transfer, int curlCode);
    void SettleFile(Transfer& transfer, bool keep);
    void ReleaseCurl(Transfer& transfer);
    void Release(Transfer& transfer);

    Runtime& _runtime;
    HttpClientOptions _options;
    void* _multi = nullptr; // CURLM*, kept out of this header
    FrameStepHandle _pollStep;
    std::vector<std::unique_ptr<Transfer>> _transfers;
    // Downloads whose file a job worker syncs and renames (or removes); done when its job is.
    std::vector<std::unique_ptr<Transfer>> _settling;
};

} // namespace Engine
