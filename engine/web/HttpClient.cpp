#include "engine/web/HttpClient.h"

#include "engine/async/RunInBackground.h"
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
#include <charconv>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>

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

// Hops a followed redirect chain may take before the request is ended.
constexpr int MaxRedirects = 10;

// Scheme, host and port of an absolute URL, lower-cased, the port filled in from the scheme
// when the URL names none: what a redirect must keep.
struct Origin
{
    std::string Scheme;
    std::string Host;
    std::string Port;
    bool operator==(const Origin&) const = default;
};

std::optional<Origin> OriginOf(const std::string& url)
{
    CURLU* handle = curl_url();
    if (handle == nullptr)
        return std::nullopt;
    std::optional<Origin> origin;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK)
    {
        auto part = [&](CURLUPart which, unsigned int flags) -> std::optional<std::string>
        {
            char* text = nullptr;
            if (curl_url_get(handle, which, &text, flags) != CURLUE_OK || text == nullptr)
                return std::nullopt;
            std::string value = text;
            curl_free(text);
            for (char& c : value)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return value;
        };
        std::optional<std::string> scheme = part(CURLUPART_SCHEME, 0);
        std::optional<std::string> host = part(CURLUPART_HOST, 0);
        std::optional<std::string> port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
        if (scheme && host && port)
            origin = Origin{*scheme, *host, *port};
    }
    curl_url_cleanup(handle);
    return origin;
}

// The file of a download, handed to a job worker once the transfer is over.
struct DownloadFile
{
    int Descriptor = -1;
    std::filesystem::path Temporary;
    std::filesystem::path Target;

    // Blocking, so never on the main thread. With `keep`, syncs the temporary and renames it
    // over the target, so the target holds the old file or the complete new one even after a
    // crash; otherwise, or when that fails, removes the temporary. Returns what went wrong.
    std::string Settle(bool keep) const
    {
        std::string error;
        auto fail = [&](const std::string& what)
        {
            if (error.empty())
                error = what + ": " + std::strerror(errno);
        };
        int descriptor = Descriptor;
        if (keep && descriptor < 0)
        {
            // An empty body still makes an empty file.
            descriptor = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (descriptor < 0)
                fail("cannot create " + Temporary.string());
        }
        if (descriptor >= 0)
        {
            if (keep && ::fsync(descriptor) != 0)
                fail("cannot sync " + Temporary.string());
            // close reports write errors some file systems hold back until then.
            if (::close(descriptor) != 0 && keep)
                fail("cannot close " + Temporary.string());
        }
        if (keep && error.empty() && ::rename(Temporary.c_str(), Target.c_str()) != 0)
            fail("cannot rename over " + Target.string());
        if (!keep || !error.empty())
            ::unlink(Temporary.c_str());
        return error;
    }
};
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
    // Status of the answer whose headers are arriving, from its status line.
    int HeaderStatus = 0;
    // Redirects followed so far, and when the first request went out: the total time-out holds
    // for the whole chain.
    int Hops = 0;
    std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
    long TimeoutMs = 0;
    // Set when the body passed MaxBodyBytes or would not fit the disk; the callbacks then
    // abort the transfer and Finish reports HttpError::TooLarge with these words.
    bool TooLarge = false;
    std::string TooLargeText;
    // Set when a redirect was not followed because it broke the rule; ends as InvalidRequest.
    std::string RedirectRefusal;

    // Downloads only.
    std::filesystem::path Target;
    std::filesystem::path Temporary;
    int File = -1;
    bool FileFailed = false;
    std::string FileError;
    // The worker settling the file; its result is what went wrong, empty when nothing did.
    Task<std::string> Settling;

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
        uint64_t limit = self.Request.MaxBodyBytes;
        if (bytes > limit - std::min(limit, self.Response.BodyBytes))
            return self.RefuseTooLarge("the body passed the limit of " + std::to_string(limit) + " bytes");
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
        {
            self.Response.Headers.clear(); // a new answer: after a 100 Continue
            self.HeaderStatus = 0;
            if (size_t space = line.find(' '); space != std::string_view::npos)
                std::from_chars(line.data() + space + 1, line.data() + line.size(), self.HeaderStatus);
        }
        else if (size_t colon = line.find(':'); colon != std::string_view::npos)
            self.Response.Headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
        else if (Trim(line).empty())
            return self.CheckAnnouncedLength() ? bytes : 0;
        return bytes;
    }

    // At the end of an answer's headers, before any of its body is read.
    bool CheckAnnouncedLength()
    {
        bool hasBody =
            Request.Method != HttpMethod::Head && HeaderStatus >= 200 && HeaderStatus != 204 && HeaderStatus != 304;
        if (!hasBody)
            return true;
        std::optional<uint64_t> length = Response.ContentLength();
        if (length && *length > Request.MaxBodyBytes)
            return RefuseTooLarge("the answer announced " + std::to_string(*length) + " bytes, past the limit of " +
                                  std::to_string(Request.MaxBodyBytes)) != 0;
        const bool fileBody = IsDownload() && HeaderStatus >= 200 && HeaderStatus < 300;
        if (fileBody && Request.AcceptBody && !AcceptBody(length))
            return false;
        if (!length)
            return true;
        if (fileBody)
        {
            std::filesystem::path folder = Target.parent_path().empty() ? "." : Target.parent_path();
            std::error_code error;
            std::filesystem::space_info space = std::filesystem::space(folder, error);
            if (!error && space.available < *length)
                return RefuseTooLarge("not enough free disk space: the download announced " + std::to_string(*length) +
                                      " bytes and " + folder.string() + " has " + std::to_string(space.available) +
                                      " free") != 0;
        }
        return true;
    }

    // The caller's say on a download's body; an exception must not unwind through curl.
    bool AcceptBody(std::optional<uint64_t> length)
    {
        try
        {
            if (Request.AcceptBody(length))
                return true;
            RefuseTooLarge("the download's body was refused before it was written");
        }
        catch (const std::exception& error)
        {
            RefuseTooLarge(std::string("the download's body check failed: ") + error.what());
        }
        catch (...)
        {
            RefuseTooLarge("the download's body check failed");
        }
        return false;
    }

    // Returns 0, which makes curl abort the transfer.
    size_t RefuseTooLarge(std::string what)
    {
        TooLarge = true;
        TooLargeText = std::move(what);
        return 0;
    }

    // Hands the open file (if any) over for settling; this transfer keeps no hold on it.
    DownloadFile TakeFile()
    {
        DownloadFile file{File, Temporary, Target};
        File = -1;
        return file;
    }
};

namespace
{
// The client whose destructor is cancelling its transfers, on this (the main) thread.
thread_local const HttpClient* gClosingClient = nullptr;
} // namespace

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
    // Cancelling resumes awaiters inline, and one may answer by sending again (a retry): such a request is
    // refused at once, and nothing of it is left behind.
    const HttpClient* outer = gClosingClient;
    gClosingClient = this;
    std::vector<std::unique_ptr<Transfer>> transfers = std::move(_transfers);
    for (auto& transfer : transfers)
    {
        Release(*transfer);
        transfer->Completion.TrySetCanceled();
    }
    // Their jobs hold the files by value and finish them, complete or removed, without us.
    std::vector<std::unique_ptr<Transfer>> settling = std::move(_settling);
    for (auto& transfer : settling)
    {
        transfer->Registration.Dispose();
        transfer->Completion.TrySetCanceled();
    }
    gClosingClient = outer;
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
    if (token.IsCancellationRequested() || gClosingClient == this)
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
    // Redirects are never left to curl: FollowRedirect checks each hop before it is sent.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl reuses a connection only for a request with the same authorities, so a request trusting its own
    // cannot lend its verified connection to one that does not.
    const std::string& authorities = request.CaFile.empty() ? _options.CaFile : request.CaFile;
    if (!authorities.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, authorities.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     Milliseconds(request.ConnectTimeoutSeconds > 0.0 ? request.ConnectTimeoutSeconds
                                                                      : _options.ConnectTimeoutSeconds));
    transfer.TimeoutMs = Milliseconds(request.TimeoutSeconds > 0.0 ? request.TimeoutSeconds : _options.TimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer.TimeoutMs);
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
    // Drop cancelled transfers; their tasks already ended. Settling ones wait for their job.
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
    if (_transfers.empty() && _settling.empty())
        return;

    std::vector<std::unique_ptr<Transfer>> finished;
    if (!_transfers.empty())
    {
        int running = 0;
        curl_multi_perform(multi, &running);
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
            if (FollowRedirect(**it, code))
                continue;
            std::unique_ptr<Transfer> transfer = std::move(*it);
            _transfers.erase(it);
            Finish(*transfer, code);
            if (transfer->Settling.IsValid())
                _settling.push_back(std::move(transfer));
            else
                finished.push_back(std::move(transfer));
        }
    }
    for (auto it = _settling.begin(); it != _settling.end();)
    {
        Transfer& transfer = **it;
        if (!transfer.Settling.IsCompleted())
        {
            ++it;
            continue;
        }
        std::string error = transfer.Settling.IsCompletedSuccessfully()
                                ? transfer.Settling.Result()
                                : std::string("the download file was not finished");
        if (!error.empty())
        {
            transfer.Response.Error = HttpError::Transport;
            transfer.Response.ErrorText = std::move(error);
        }
        transfer.Registration.Dispose();
        finished.push_back(std::move(*it));
        it = _settling.erase(it);
    }
    // Completing resumes awaiters inline, and they may start requests or destroy this client:
    // nothing of this object is touched from here on.
    for (auto& transfer : finished)
        transfer->Completion.TrySetResult(std::move(transfer->Response));
}

bool HttpClient::FollowRedirect(Transfer& transfer, int curlCode)
{
    long status = transfer.Status();
    bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (curlCode != CURLE_OK || !transfer.Request.FollowRedirects || !redirect)
        return false;
    char* next = nullptr;
    if (curl_easy_getinfo(transfer.Easy, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || next == nullptr)
        return false; // no usable Location: the 3xx is the answer
    std::string location = next;

    // Every hop must stay on https and on the host and port the request was made for; a hop
    // that does not is never contacted, so no header of the request reaches it.
    std::optional<Origin> from = OriginOf(transfer.Request.Url);
    std::optional<Origin> to = OriginOf(location);
    std::string refusal;
    if (!from || !to || to->Scheme != "https" || to->Host != from->Host || to->Port != from->Port)
        refusal = "redirect refused: " + location + " is not https on " + (from ? from->Host + ":" + from->Port : "?");
    else if (transfer.Hops >= MaxRedirects)
        refusal = "redirect refused: more than " + std::to_string(MaxRedirects) + " redirects";
    if (!refusal.empty())
    {
        transfer.RedirectRefusal = std::move(refusal);
        return false;
    }

    auto* multi = static_cast<CURLM*>(_multi);
    curl_multi_remove_handle(multi, transfer.Easy);
    ++transfer.Hops;
    curl_easy_setopt(transfer.Easy, CURLOPT_URL, location.c_str());
    auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - transfer.Started);
    curl_easy_setopt(transfer.Easy, CURLOPT_TIMEOUT_MS,
                     std::max(1L, transfer.TimeoutMs - static_cast<long>(spent.count())));
    // As browsers do: a 303, and a 301 or 302 after a POST, fetch the new place with GET.
    HttpMethod method = transfer.Request.Method;
    if ((status == 303 && method != HttpMethod::Get && method != HttpMethod::Head) ||
        ((status == 301 || status == 302) && method == HttpMethod::Post))
    {
        curl_easy_setopt(transfer.Easy, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(transfer.Easy, CURLOPT_HTTPGET, 1L);
        transfer.Request.Method = HttpMethod::Get;
    }
    transfer.Response = {};
    transfer.ErrorBuffer[0] = '\0';
    transfer.HeaderStatus = 0;
    if (curl_multi_add_handle(multi, transfer.Easy) != CURLM_OK)
    {
        transfer.RedirectRefusal = "redirect refused: the next request could not be started";
        return false;
    }
    return true;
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
    if (transfer.TooLarge)
    {
        response.Error = HttpError::TooLarge;
        response.ErrorText = transfer.TooLargeText;
        response.Body.clear();
    }
    else if (!transfer.RedirectRefusal.empty())
    {
        response.Error = HttpError::InvalidRequest;
        response.ErrorText = transfer.RedirectRefusal;
        response.Body.clear();
    }
    bool keep = false;
    if (transfer.IsDownload())
    {
        if (transfer.FileFailed)
        {
            response.Error = HttpError::Transport;
            response.ErrorText = transfer.FileError;
        }
        keep = response.Error == HttpError::None && response.StatusCode >= 200 && response.StatusCode < 300;
    }
    ReleaseCurl(transfer);
    if (transfer.IsDownload() && (keep || transfer.File >= 0))
        SettleFile(transfer, keep);
}

void HttpClient::SettleFile(Transfer& transfer, bool keep)
{
    DownloadFile file = transfer.TakeFile();
    transfer.Settling = RunInBackground(_runtime.Jobs(), [file, keep] { return file.Settle(keep); });
}

void HttpClient::ReleaseCurl(Transfer& transfer)
{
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
}

void HttpClient::Release(Transfer& transfer)
{
    transfer.Registration.Dispose();
    ReleaseCurl(transfer);
    // A dropped download's partial file is removed on a worker too; nobody waits for it.
    if (transfer.IsDownload() && transfer.File >= 0)
    {
        DownloadFile file = transfer.TakeFile();
        Task<std::string> removing = RunInBackground(_runtime.Jobs(), [file] { return file.Settle(false); });
        removing.Forget();
    }
}

} // namespace Engine
