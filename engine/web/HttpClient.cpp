#include "engine/web/HttpClient.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace Engine
{

namespace
{
// Bodies of refused downloads are kept for their error text, up to this many bytes.
constexpr size_t RefusedBodyLimit = 64 * 1024;

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(const std::string& url)
{
    auto startsWith = [&](std::string_view prefix)
    {
        if (url.size() <= prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

long Milliseconds(double seconds)
{
    return static_cast<long>(std::clamp(seconds, 0.001, 86400.0) * 1000.0);
}

HttpError ErrorOf(CURLcode code)
{
    switch (code)
    {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpError::InvalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpError::Resolve;
    case CURLE_COULDNT_CONNECT:
        return HttpError::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::TimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_USE_SSL_FAILED:
        return HttpError::Tls;
    default:
        return HttpError::Transport;
    }
}

std::string Trim(std::string_view text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}
} // namespace

struct HttpClient::Transfer
{
    CURL* Easy = nullptr;
    curl_slist* HeaderList = nullptr;
    HttpRequest Request;
    HttpResponse Response;
    TaskCompletionSource<HttpResponse> Completion;
    CancellationTokenRegistration Registration;
    // Set by the token's callback, on whichever thread cancels; Poll then drops the transfer.
    std::shared_ptr<std::atomic<bool>> Canceled = std::make_shared<std::atomic<bool>>(false);
    char ErrorBuffer[CURL_ERROR_SIZE] = {};

    // Downloads only.
    std::filesystem::path Target;
    std::filesystem::path Temporary;
    int File = -1;
    bool FileFailed = false;
    std::string FileError;

    bool IsDownload() const { return !Target.empty(); }
    long Status() const
    {
        long status = 0;
        curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        auto& self = *static_cast<Transfer*>(user);
        size_t bytes = size * count;
        self.Response.BodyBytes += bytes;
        if (!self.IsDownload())
        {
            self.Response.Body.append(data, bytes);
            return bytes;
        }
        long status = self.Status();
        if (status < 200 || status >= 300)
        {
            size_t room = RefusedBodyLimit - std::min(RefusedBodyLimit, self.Response.Body.size());
            self.Response.Body.append(data, std::min(room, bytes));
            return bytes;
        }
        return self.WriteToFile(data, bytes) ? bytes : 0;
    }

    bool WriteToFile(const char* data, size_t bytes)
    {
        if (File < 0)
        {
            File = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (File < 0)
                return FailFile("cannot create " + Temporary.string());
        }
        while (bytes > 0)
        {
            ssize_t written = ::write(File, data, bytes);
            if (written < 0)
            {
                if (errno == EINTR)
                    continue;
                return FailFile("cannot write " + Temporary.string());
            }
            data += written;
            bytes -= static_cast<size_t>(written);
        }
        return true;
    }

    bool FailFile(std::string what)
    {
        FileFailed = true;
        FileError = what + ": " + std::strerror(errno);
        return false;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto& self = *static_cast<Transfer*>(user);
        size_t bytes = size * count;
        std::string_view line(data, bytes);
        if (line.starts_with("HTTP/"))
            self.Response.Headers.clear(); // a new answer: after a redirect or a 100 Continue
        else if (size_t colon = line.find(':'); colon != std::string_view::npos)
            self.Response.Headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
        return bytes;
    }

    // The temporary is always closed; it becomes the target only when `keep` is set.
    bool CloseFile(bool keep)
    {
        bool ok = keep && !FileFailed;
        if (File < 0 && ok)
            ok = WriteToFile("", 0); // an empty body still makes an empty file
        if (File >= 0)
        {
            if (ok && ::fsync(File) != 0)
                ok = FailFile("cannot sync " + Temporary.string());
            ::close(File);
            File = -1;
        }
        if (ok && ::rename(Temporary.c_str(), Target.c_str()) != 0)
            ok = FailFile("cannot rename over " + Target.string());
        if (!ok)
            ::unlink(Temporary.c_str());
        return ok;
    }
};

HttpClient::HttpClient(Runtime& runtime, HttpClientOptions options) : _runtime(runtime), _options(std::move(options))
{
    InitCurlOnce();
    _multi = curl_multi_init();
    _pollStep = _runtime.Loop().AddStep(
        FrameStage::Input, 900000, [this] { Poll(); }, "Web.Poll");
}

HttpClient::~HttpClient()
{
    _runtime.Loop().RemoveStep(_pollStep);
    std::vector<std::unique_ptr<Transfer>> transfers = std::move(_transfers);
    for (auto& transfer : transfers)
    {
        Release(*transfer);
        transfer->Completion.TrySetCanceled();
    }
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

HttpClient& HttpClient::Ensure(Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* existing = runtime.GetSubsystem<HttpClient>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<HttpClient>(runtime));
}

Task<HttpResponse> HttpClient::Send(HttpRequest request, CancellationToken token)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto transfer = std::make_unique<Transfer>();
    transfer->Request = std::move(request);
    return Start(std::move(transfer), std::move(token));
}

Task<HttpResponse> HttpClient::DownloadToFile(HttpRequest request, std::filesystem::path path, CancellationToken token)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto transfer = std::make_unique<Transfer>();
    transfer->Request = std::move(request);
    static std::atomic<uint64_t> counter{0};
    transfer->Temporary = path;
    transfer->Temporary += ".download-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    transfer->Target = std::move(path);
    return Start(std::move(transfer), std::move(token));
}

Task<HttpResponse> HttpClient::Start(std::unique_ptr<Transfer> transfer, CancellationToken token)
{
    if (token.IsCancellationRequested())
        return Task<HttpResponse>::FromCanceled();
    if (!IsHttpUrl(transfer->Request.Url))
    {
        HttpResponse refused;
        refused.Error = HttpError::InvalidRequest;
        refused.ErrorText = "not an absolute http or https URL";
        return Task<HttpResponse>::FromResult(std::move(refused));
    }
    if (!Configure(*transfer))
    {
        HttpResponse refused;
        refused.Error = HttpError::InvalidRequest;
        refused.ErrorText = "the transfer could not be set up";
        Release(*transfer);
        return Task<HttpResponse>::FromResult(std::move(refused));
    }
    Task<HttpResponse> task = transfer->Completion.GetTask();
    if (token.CanBeCanceled())
    {
        // Copies only: the callback may run on another thread after this transfer is gone.
        transfer->Registration = token.Register(
            [canceled = transfer->Canceled, completion = transfer->Completion]
            {
                canceled->store(true);
                completion.TrySetCanceled();
            });
    }
    _transfers.push_back(std::move(transfer));
    return task;
}

bool HttpClient::Configure(Transfer& transfer)
{
    const HttpRequest& request = transfer.Request;
    CURL* easy = curl_easy_init();
    if (easy == nullptr)
        return false;
    transfer.Easy = easy;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_options.CaFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, _options.CaFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     Milliseconds(request.ConnectTimeoutSeconds > 0.0 ? request.ConnectTimeoutSeconds
                                                                      : _options.ConnectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     Milliseconds(request.TimeoutSeconds > 0.0 ? request.TimeoutSeconds : _options.TimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.FollowRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, _options.UserAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.ErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);

    switch (request.Method)
    {
    case HttpMethod::Get:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        break;
    case HttpMethod::Head:
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        break;
    case HttpMethod::Post:
    case HttpMethod::Put:
    case HttpMethod::Delete:
        if (request.Method != HttpMethod::Delete || !request.Body.empty())
        {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.Body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
        }
        if (request.Method == HttpMethod::Put)
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        else if (request.Method == HttpMethod::Delete)
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }

    // No "Expect: 100-continue" round trip for larger bodies.
    transfer.HeaderList = curl_slist_append(transfer.HeaderList, "Expect:");
    for (const HttpHeader& header : request.Headers)
    {
        if (header.Name.find_first_of(":\r\n") != std::string::npos ||
            header.Value.find_first_of("\r\n") != std::string::npos)
        {
            Log::Warning("[HttpClient] Refusing a request with a malformed header name or value");
            return false;
        }
        std::string line = header.Value.empty() ? header.Name + ";" : header.Name + ": " + header.Value;
        curl_slist* grown = curl_slist_append(transfer.HeaderList, line.c_str());
        if (grown == nullptr)
            return false;
        transfer.HeaderList = grown;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.HeaderList);

    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK)
        return false;
    return true;
}

void HttpClient::Poll()
{
    auto* multi = static_cast<CURLM*>(_multi);
    // Drop cancelled transfers; their tasks already ended.
    for (auto it = _transfers.begin(); it != _transfers.end();)
    {
        if ((*it)->Canceled->load())
        {
            Release(**it);
            it = _transfers.erase(it);
        }
        else
            ++it;
    }
    if (_transfers.empty())
        return;

    int running = 0;
    curl_multi_perform(multi, &running);

    std::vector<std::unique_ptr<Transfer>> finished;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        auto it = std::find_if(_transfers.begin(), _transfers.end(),
                               [&](const auto& transfer) { return transfer->Easy == message->easy_handle; });
        if (it == _transfers.end())
            continue;
        int code = message->data.result;
        finished.push_back(std::move(*it));
        _transfers.erase(it);
        Finish(*finished.back(), code);
    }
    // Completing resumes awaiters inline, and they may start requests or destroy this client:
    // nothing of this object is touched from here on.
    for (auto& transfer : finished)
        transfer->Completion.TrySetResult(std::move(transfer->Response));
}

void HttpClient::Finish(Transfer& transfer, int curlCode)
{
    HttpResponse& response = transfer.Response;
    auto code = static_cast<CURLcode>(curlCode);
    response.StatusCode = static_cast<int>(transfer.Status());
    char* effective = nullptr;
    if (curl_easy_getinfo(transfer.Easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr)
        response.EffectiveUrl = effective;
    response.Error = ErrorOf(code);
    if (code != CURLE_OK)
        response.ErrorText = transfer.ErrorBuffer[0] != '\0' ? transfer.ErrorBuffer : curl_easy_strerror(code);
    if (transfer.IsDownload())
    {
        bool keep = code == CURLE_OK && response.StatusCode >= 200 && response.StatusCode < 300;
        transfer.CloseFile(keep);
        if (transfer.FileFailed)
        {
            response.Error = HttpError::Transport;
            response.ErrorText = transfer.FileError;
        }
    }
    Release(transfer);
}

void HttpClient::Release(Transfer& transfer)
{
    transfer.Registration.Dispose();
    if (transfer.Easy != nullptr)
    {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), transfer.Easy);
        curl_easy_cleanup(transfer.Easy);
        transfer.Easy = nullptr;
    }
    if (transfer.HeaderList != nullptr)
    {
        curl_slist_free_all(transfer.HeaderList);
        transfer.HeaderList = nullptr;
    }
    if (transfer.IsDownload())
        transfer.CloseFile(false);
}

} // namespace Engine
