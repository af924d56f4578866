/*
 * Tests the HTTP client against loopback servers started by the tests, from plain requests to TLS
 * trust, redirects, body limits and downloads into files. The fixtures wrap a send in helpers that
 * step the runtime until the task has ended, and tests that cancel or overlap requests hold the
 * task themselves. Many checks look at both sides: the response shows what the client reports, and
 * the server's request log shows what really went out. Download tests also look through the data
 * folder, where a forgotten temporary file counts as a failure.
 */
#include "engine/web/HttpClient.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Log.h"
#include "engine/web/HttpStatus.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{

using Engine::HttpError;
using Engine::HttpRequest;
using Engine::HttpResponse;
using Engine::Task;
using TestSupport::LoopbackHttpServer;
using TestSupport::LoopbackResponse;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// comparing with "old" also proves that the file is still there.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One plain server and one client for each test. The client is declared last and so destroyed
// first, while the server and the runtime still exist.
class HttpClientTest : public TestSupport::WebFixture
{
protected:
    LoopbackHttpServer Server;
    Engine::HttpClient Client{Runtime};

    // The limit counts real seconds, not game time, because the answer comes over a real socket.
    HttpResponse Await(const Task<HttpResponse>& task, double realSeconds = 10.0)
    {
        EXPECT_TRUE(RunUntilDone(task, realSeconds));
        return task.Result();
    }
    // For one request at a time: it returns only when the task has ended, so nothing can overlap
    // or be cancelled through it.
    HttpResponse Fetch(HttpRequest request)
    {
        Task<HttpResponse> task = Client.Send(std::move(request));
        return Await(task);
    }
};

TEST_F(HttpClientTest, GetDeliversStatusHeadersAndBodyAndSendsRequestHeaders)
{
    LoopbackResponse answer = LoopbackResponse::Text("hello");
    answer.Headers.push_back({"X-Answer", "42"});
    Server.Route("GET", "/hello", answer);
    // The query is no part of the route: this URL is answered by "/hello", and the server records
    // "a=1" separately.
    HttpRequest request = HttpRequest::Get(Server.Url("/hello?a=1"));
    request.Headers.push_back({"Authorization", "Bearer abc"});
    request.Headers.push_back({"X-SIGN", "s1"});

    HttpResponse response = Fetch(request);

    EXPECT_TRUE(response.Succeeded()) << response.ErrorText;
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_EQ(response.Body, "hello");
    // Asked for in another case than it was sent in, since header names ignore case.
    EXPECT_EQ(response.Header("x-answer"), "42");
    EXPECT_EQ(response.ContentLength(), 5u);
    ASSERT_EQ(Server.Requests().size(), 1u);
    TestSupport::LoopbackRequest seen = Server.Requests()[0];
    EXPECT_EQ(seen.Query, "a=1");
    EXPECT_EQ(seen.Header("Authorization"), "Bearer abc");
    EXPECT_EQ(seen.Header("X-SIGN"), "s1");
    // A delivered answer must no longer count as a running transfer.
    EXPECT_EQ(Client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, PostSendsTheBodyWithItsContentType)
{
    // Returns the body and the content type joined by a bar, so one string shows both. The 201
    // shows that the handler's own status comes through.
    Server.Route(
        "POST", "/echo",
        [](const TestSupport::LoopbackRequest& request)
        { return LoopbackResponse::Json(request.Body + "|" + request.Header("Content-Type").value_or("none"), 201); });
    std::string big(200000, 'x'); // past the size where a client would wait for "100 Continue"

    HttpResponse small = Fetch(HttpRequest::PostJson(Server.Url("/echo"), "{\"a\":1}"));
    HttpResponse large = Fetch(HttpRequest::PostJson(Server.Url("/echo"), big));

    EXPECT_EQ(small.StatusCode, 201);
    EXPECT_EQ(small.Body, "{\"a\":1}|application/json; charset=utf-8");
    // Only the length is compared: 200000 bytes plus 32 for the bar and the content type.
    EXPECT_EQ(large.Body.size(), big.size() + std::string("|application/json; charset=utf-8").size());
}

TEST_F(HttpClientTest, AnErrorStatusIsAnAnswerWithItsBody)
{
    Server.Route("GET", "/down", LoopbackResponse::Text("maintenance", 503));

    HttpResponse response = Fetch(HttpRequest::Get(Server.Url("/down")));

    // Error tells whether the exchange worked and StatusCode what the server said, so a 503 has no
    // error and still does not count as succeeded.
    EXPECT_EQ(response.Error, HttpError::None);
    EXPECT_EQ(response.StatusCode, 503);
    EXPECT_FALSE(response.Succeeded());
    EXPECT_EQ(response.Body, "maintenance");
    EXPECT_EQ(Engine::HttpStatus::Name(response.StatusCode), "ServiceUnavailable");
}

TEST_F(HttpClientTest, StatusNamesFollowTheTableAndFallBackToTheNumber)
{
    // 299 and 0 have no name, so the number itself comes back as text.
    const std::pair<int, const char*> cases[] = {
        {200, "OK"}, {400, "BadRequest"}, {404, "NotFound"}, {500, "InternalServerError"}, {299, "299"}, {0, "0"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(Engine::HttpStatus::Name(code), name) << code;
}

TEST_F(HttpClientTest, TransportFailuresAreClassified)
{
    // The server in the block is gone at its end, which leaves a port that was free a moment ago
    // and where nobody listens now.
    uint16_t closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.Port();
    }
    // The answer comes after 5 s, so a case that ends within the 4 s checked below cannot have
    // waited for it.
    Server.Route("GET", "/slow", LoopbackResponse::Delayed(LoopbackResponse::Text("late"), 5.0));
    LoopbackResponse hangUp;
    hangUp.CloseWithoutAnswer = true;
    Server.Route("GET", "/hangup", hangUp);
    HttpRequest slow = HttpRequest::Get(Server.Url("/slow"));
    slow.TimeoutSeconds = 0.3;

    struct Case
    {
        const char* Name;
        HttpRequest Request;
        HttpError Expected;
    };
    // The first three fail while talking to a server. The last three must be turned down for their
    // URL alone, including the file URL, which must not be read from disk.
    const Case cases[] = {
        {"no server", HttpRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/x"), HttpError::Connect},
        {"past the time-out", slow, HttpError::TimedOut},
        {"closed without an answer", HttpRequest::Get(Server.Url("/hangup")), HttpError::Transport},
        {"relative URL", HttpRequest::Get("/config.json"), HttpError::InvalidRequest},
        {"other scheme", HttpRequest::Get("file:///etc/passwd"), HttpError::InvalidRequest},
        {"scheme only", HttpRequest::Get("https://"), HttpError::InvalidRequest},
    };
    for (const Case& c : cases)
    {
        auto started = std::chrono::steady_clock::now();
        HttpResponse response = Fetch(c.Request);
        EXPECT_EQ(response.Error, c.Expected) << c.Name << ": " << response.ErrorText;
        EXPECT_FALSE(response.Succeeded()) << c.Name;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4)) << c.Name;
    }
}

TEST_F(HttpClientTest, AMalformedHeaderIsRefusedBeforeSending)
{
    // Has to exist before the request is sent, or the message would be missed.
    Engine::LogCapture log;
    HttpRequest request = HttpRequest::Get(Server.Url("/x"));
    // Written out as it stands, the line break would end this header and start a Host header of
    // the value's own.
    request.Headers.push_back({"X-Injected", "a\r\nHost: elsewhere"});

    HttpResponse response = Fetch(request);

    EXPECT_EQ(response.Error, HttpError::InvalidRequest);
    EXPECT_TRUE(log.Contains("[HttpClient] Refusing a request with a malformed header"));
    // An empty log shows that the whole request was refused, not just the bad header left out.
    EXPECT_EQ(Server.Requests().size(), 0u);
}

TEST_F(HttpClientTest, CancellingEndsTheTaskCanceledAndDropsTheTransfer)
{
    Server.Route("GET", "/slow", LoopbackResponse::Delayed(LoopbackResponse::Text("late"), 5.0));
    Engine::CancellationTokenSource source;
    Task<HttpResponse> task = Client.Send(HttpRequest::Get(Server.Url("/slow")), source.Token());
    // Waits until the server has the request, so the cancel meets a transfer that is under way.
    ASSERT_TRUE(RunUntil([&] { return Server.RequestCount("/slow") == 1; }));

    source.Cancel();

    // The task is canceled at once, without a frame. The transfer itself may take until the next
    // frame to go, hence the step before the count.
    EXPECT_TRUE(task.IsCanceled());
    Frame();
    EXPECT_EQ(Client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, AnAlreadyCancelledTokenSendsNothing)
{
    Engine::CancellationTokenSource source;
    source.Cancel();

    Task<HttpResponse> task = Client.Send(HttpRequest::Get(Server.Url("/x")), source.Token());

    EXPECT_TRUE(task.IsCanceled());
    // A few frames give a request sent by mistake the chance to reach the server and be noticed.
    Frames(3);
    EXPECT_EQ(Server.Requests().size(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsRunning)
{
    Server.Route("GET", "/slow", LoopbackResponse::Delayed(LoopbackResponse::Text("late"), 5.0));
    // Held by pointer so that the client can be destroyed while the runtime and the task live on.
    auto client = std::make_unique<Engine::HttpClient>(Runtime);
    Task<HttpResponse> task = client->Send(HttpRequest::Get(Server.Url("/slow")));
    Frames(2);

    client.reset();

    // The task outlives its client and must still be settled, or whoever waits for it would wait
    // forever.
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(HttpClientTest, ScriptedAnswersComeInOrderAndTheLastRepeats)
{
    // Three answers for four requests, so the fourth shows that the last one is repeated.
    Server.Script(
        "GET", "/flaky",
        {LoopbackResponse::Text("busy", 503), LoopbackResponse::Text("first"), LoopbackResponse::Text("again")});

    std::vector<int> statuses;
    std::vector<std::string> bodies;
    for (int i = 0; i < 4; ++i)
    {
        HttpResponse response = Fetch(HttpRequest::Get(Server.Url("/flaky")));
        statuses.push_back(response.StatusCode);
        bodies.push_back(response.Body);
    }

    EXPECT_EQ(statuses, (std::vector<int>{503, 200, 200, 200}));
    EXPECT_EQ(bodies, (std::vector<std::string>{"busy", "first", "again", "again"}));
    // The server answers a path without a route with 404, so a mistyped path in a test shows up as
    // that status.
    EXPECT_EQ(Fetch(HttpRequest::Get(Server.Url("/unrouted"))).StatusCode, 404);
}

TEST_F(HttpClientTest, ConcurrentRequestsEachGetTheirOwnAnswer)
{
    Server.Route("GET", "/a", LoopbackResponse::Delayed(LoopbackResponse::Text("a"), 0.2));
    Server.Route("GET", "/b", LoopbackResponse::Text("b"));

    Task<HttpResponse> a = Client.Send(HttpRequest::Get(Server.Url("/a")));
    Task<HttpResponse> b = Client.Send(HttpRequest::Get(Server.Url("/b")));
    // The second request ends while the first is still held back for 0.2 s, so the client does not
    // send them one after the other.
    ASSERT_TRUE(RunUntilDone(b));
    EXPECT_FALSE(a.IsCompleted());

    EXPECT_EQ(Await(a).Body, "a");
    EXPECT_EQ(b.Result().Body, "b");
}

// Has no client of its own: each fetch builds one from the options under test, so neither trust
// nor an open connection carries over to the next.
class HttpClientTlsTest : public TestSupport::WebFixture
{
protected:
    LoopbackHttpServer Server{LoopbackHttpServer::Scheme::Https};

    // The client lives only for this call, so the task must be finished and its result copied out
    // before the return destroys it.
    HttpResponse FetchWith(Engine::HttpClientOptions options, const std::string& url)
    {
        Engine::HttpClient client(Runtime, std::move(options));
        Task<HttpResponse> task = client.Send(HttpRequest::Get(url));
        EXPECT_TRUE(RunUntilDone(task));
        return task.Result();
    }
};

TEST_F(HttpClientTlsTest, TheServerIsTrustedOnlyThroughItsCertificate)
{
    Server.Route("GET", "/secure", LoopbackResponse::Text("ok"));
    // Gets no request. It only lends its certificate as an authority that does not vouch for
    // Server.
    LoopbackHttpServer other(LoopbackHttpServer::Scheme::Https);
    Engine::HttpClientOptions trusting;
    trusting.CaFile = Server.CertificateFile();
    Engine::HttpClientOptions trustingAnother;
    trustingAnother.CaFile = other.CertificateFile();

    HttpResponse trusted = FetchWith(trusting, Server.Url("/secure"));
    // Reaches the same server by name, so the one certificate has to hold for localhost too.
    HttpResponse byName = FetchWith(trusting, "https://localhost:" + std::to_string(Server.Port()) + "/secure");
    // Without a CaFile the system's authorities apply, and they do not know the test certificate.
    HttpResponse systemStore = FetchWith({}, Server.Url("/secure"));
    HttpResponse wrongAuthority = FetchWith(trustingAnother, Server.Url("/secure"));

    EXPECT_TRUE(trusted.Succeeded()) << trusted.ErrorText;
    EXPECT_EQ(trusted.Body, "ok");
    EXPECT_TRUE(byName.Succeeded()) << byName.ErrorText;
    EXPECT_EQ(systemStore.Error, HttpError::Tls) << systemStore.ErrorText;
    EXPECT_EQ(wrongAuthority.Error, HttpError::Tls) << wrongAuthority.ErrorText;
    // Only the two trusted fetches arrive. In the others the handshake fails before any request is
    // sent.
    EXPECT_EQ(Server.RequestCount("/secure"), 2u);
}

TEST_F(HttpClientTlsTest, ARequestsOwnAuthoritiesTrustItsServerForThatRequestAlone)
{
    Server.Route("GET", "/secure", LoopbackResponse::Text("ok"));
    LoopbackHttpServer other(LoopbackHttpServer::Scheme::Https);
    Engine::HttpClientOptions trustingAnother;
    trustingAnother.CaFile = other.CertificateFile();
    // Without authorities of its own, while the next client has the wrong ones. The rows below
    // show that a request's CaFile takes the place of either setting.
    Engine::HttpClient shared(Runtime);
    Engine::HttpClient another(Runtime, trustingAnother);
    // Client is a reference, so rows that name the same client also share its open connections. An
    // empty CaFile leaves the client's own setting in force.
    struct Case
    {
        const char* Name;
        Engine::HttpClient& Client;
        std::string CaFile;
        bool Trusted;
    };
    // In this order: the request without authorities comes after a verified one, whose connection it must not reuse.
    const Case cases[] = {
        {"own authorities", shared, Server.CertificateFile(), true},
        {"none after a trusted one", shared, "", false},
        {"own in place of the client's", another, Server.CertificateFile(), true},
        {"the client's, not the server's", another, "", false},
        {"another server's", shared, other.CertificateFile(), false},
    };
    for (const Case& c : cases)
    {
        HttpRequest request = HttpRequest::Get(Server.Url("/secure"));
        request.CaFile = c.CaFile;
        Task<HttpResponse> task = c.Client.Send(std::move(request));
        // Ends the test on a hang, because the result below may only be read from a finished task.
        ASSERT_TRUE(RunUntilDone(task)) << c.Name;
        HttpResponse response = task.Result();
        if (c.Trusted)
            EXPECT_EQ(response.Body, "ok") << c.Name << ": " << response.ErrorText;
        else
            EXPECT_EQ(response.Error, HttpError::Tls) << c.Name << ": " << response.ErrorText;
    }
    // One for each trusted row. A third would mean that a refused row had got through, for
    // instance over a connection kept open.
    EXPECT_EQ(Server.RequestCount("/secure"), 2u);
}

// Adds a target file in the data folder to the plain client fixture. The tests put nothing else
// there, so any other entry must come from a download.
class HttpClientDownloadTest : public HttpClientTest
{
protected:
    std::filesystem::path Target = DataFolder.Path / "asset.bin";

    // Target is read at the time of the call, so a test can point it elsewhere first.
    HttpResponse Download(HttpRequest request)
    {
        Task<HttpResponse> task = Client.DownloadToFile(std::move(request), Target);
        return Await(task);
    }
    // Everything in the folder but the target: leftovers of a download.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder.Path))
            if (entry.path() != Target)
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(HttpClientDownloadTest, ACompleteAnswerReplacesTheFile)
{
    std::string body(300000, '\0');
    // Steps of 7 run through all 256 byte values before they repeat, zero and line breaks
    // included, so a body cut at a zero or changed as text would not compare equal.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7);
    Server.Route("GET", "/asset", LoopbackResponse::Text(body));
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the download starts.
    std::ofstream(Target) << "old";

    HttpResponse response = Download(HttpRequest::Get(Server.Url("/asset")));

    EXPECT_TRUE(response.Succeeded()) << response.ErrorText;
    // The bytes are counted although Body stays empty, because they went to the file.
    EXPECT_EQ(response.BodyBytes, body.size());
    EXPECT_TRUE(response.Body.empty());
    EXPECT_EQ(ReadFile(Target), body);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(HttpClientDownloadTest, AFailedDownloadLeavesTheOldFileAndNoTemporary)
{
    Server.Route("GET", "/missing", LoopbackResponse::Text("no such asset", 404));
    Server.Route("GET", "/slow", LoopbackResponse::Delayed(LoopbackResponse::Text("late"), 5.0));
    HttpRequest slow = HttpRequest::Get(Server.Url("/slow"));
    slow.TimeoutSeconds = 0.3;
    std::ofstream(Target) << "old";

    HttpResponse missing = Download(HttpRequest::Get(Server.Url("/missing")));
    HttpResponse late = Download(slow);

    EXPECT_EQ(missing.StatusCode, 404);
    EXPECT_FALSE(missing.Succeeded());
    // The text of an error answer lands in Body, where the caller can read it, and not in the
    // target file.
    EXPECT_EQ(missing.Body, "no such asset");
    EXPECT_EQ(late.Error, HttpError::TimedOut);
    EXPECT_EQ(ReadFile(Target), "old");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(HttpClientDownloadTest, AnUnwritableTargetIsATransportFailure)
{
    Server.Route("GET", "/asset", LoopbackResponse::Text("data"));
    // The parent folder does not exist, so no file can be created there, and the client is not
    // expected to make the folder.
    Target = DataFolder.Path / "no-such-folder" / "asset.bin";

    HttpResponse response = Download(HttpRequest::Get(Server.Url("/asset")));

    EXPECT_EQ(response.Error, HttpError::Transport);
    EXPECT_FALSE(response.ErrorText.empty());
    EXPECT_FALSE(std::filesystem::exists(Target));
}

} // namespace

// The rules on redirects and body sizes, against HTTPS as the game's configured hosts use it.
class HttpsClientTest : public TestSupport::WebFixture
{
protected:
    LoopbackHttpServer Server{LoopbackHttpServer::Scheme::Https};
    // A second trusted HTTPS server on another port, and a plain one.
    LoopbackHttpServer OtherPort{LoopbackHttpServer::Scheme::Https};
    LoopbackHttpServer Plain;
    Engine::HttpClient Client{Runtime};
    std::filesystem::path Target = DataFolder.Path / "asset.bin";

    HttpsClientTest()
    {
        // Both certificates in one file, so a refused hop to the other port is not a TLS failure.
        std::filesystem::path bundle = DataFolder.Path / "authorities.pem";
        std::ofstream(bundle) << ReadFile(Server.CertificateFile()) << ReadFile(OtherPort.CertificateFile());
        Client.SetCaFile(bundle.string());
    }

    // If the time runs out, the failed check is followed by an empty response, as the result of an
    // unfinished task must not be read.
    HttpResponse Await(const Task<HttpResponse>& task, double realSeconds = 10.0)
    {
        EXPECT_TRUE(RunUntilDone(task, realSeconds));
        return task.IsCompleted() ? task.Result() : HttpResponse{};
    }
    HttpResponse Fetch(HttpRequest request)
    {
        Task<HttpResponse> task = Client.Send(std::move(request));
        return Await(task);
    }
    HttpResponse Download(HttpRequest request)
    {
        Task<HttpResponse> task = Client.DownloadToFile(std::move(request), Target);
        return Await(task);
    }
    // The added header lets a test see on the server's side what a followed redirect passes on.
    HttpRequest Signed(std::string url, bool follow)
    {
        HttpRequest request = HttpRequest::Get(std::move(url));
        request.Headers.push_back({"X-SIGN", "s1"});
        request.FollowRedirects = follow;
        return request;
    }
    // The same server and port under another name. For a redirect from Server.Url this counts as
    // another host, although it would reach the same socket.
    std::string LocalhostUrl(std::string_view path) const
    {
        return "https://localhost:" + std::to_string(Server.Port()) + std::string(path);
    }
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        // The certificate bundle is written by the constructor, so it is no leftover.
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder.Path))
            if (entry.path() != Target && entry.path().filename() != "authorities.pem")
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(HttpsClientTest, ARedirectIsTheAnswerUnlessFollowingWasAsked)
{
    Server.Route("GET", "/old", LoopbackResponse::Redirect("/new"));
    Server.Route("GET", "/new", LoopbackResponse::Text("new"));

    // Without following, the 302 is handed over like any other answer, Location included, and the
    // new address is never asked for.
    HttpResponse response = Fetch(Signed(Server.Url("/old"), false));

    EXPECT_EQ(response.Error, HttpError::None) << response.ErrorText;
    EXPECT_EQ(response.StatusCode, 302);
    EXPECT_EQ(response.Header("Location"), "/new");
    EXPECT_EQ(Server.RequestCount("/new"), 0u);
}

TEST_F(HttpsClientTest, ARedirectOnTheSameHttpsHostIsFollowedWithItsHeaders)
{
    Server.Route("GET", "/new", LoopbackResponse::Text("new"));
    Server.Route("GET", "/relative", LoopbackResponse::Redirect("/new", 301));
    // Makes a chain of two: "/absolute" leads to "/relative", which leads to "/new", so the server
    // sees three requests.
    Server.Route("GET", "/absolute", LoopbackResponse::Redirect(Server.Url("/relative"), 307));
    // Spelled in another case than the request's URL, because host names must be compared without
    // regard to case.
    Server.Route("GET", "/byName",
                 LoopbackResponse::Redirect("https://LocalHost:" + std::to_string(Server.Port()) + "/new"));
    // A 303 asks for the new address to be fetched with GET, so the POST must reach "/new" as a
    // GET.
    Server.Route("POST", "/form", LoopbackResponse::Redirect("/new", 303));

    struct Case
    {
        const char* Name;
        HttpRequest Request;
        // Redirects followed; the server sees one request more than that.
        size_t Hops;
    };
    HttpRequest form = HttpRequest::PostJson(Server.Url("/form"), "{}");
    form.FollowRedirects = true;
    const Case cases[] = {
        {"relative", Signed(Server.Url("/relative"), true), 1},
        {"absolute, two hops", Signed(Server.Url("/absolute"), true), 2},
        {"host name in other case", Signed(LocalhostUrl("/byName"), true), 1},
        {"303 after a POST", form, 1},
    };
    for (const Case& c : cases)
    {
        // The server's log grows over all rows, so each row counts from where the last one ended.
        size_t before = Server.Requests().size();
        HttpResponse response = Fetch(c.Request);

        EXPECT_TRUE(response.Succeeded()) << c.Name << ": " << response.ErrorText;
        EXPECT_EQ(response.Body, "new") << c.Name;
        EXPECT_TRUE(response.EffectiveUrl.ends_with("/new")) << c.Name << ": " << response.EffectiveUrl;
        std::vector<TestSupport::LoopbackRequest> seen = Server.Requests();
        ASSERT_EQ(seen.size(), before + c.Hops + 1) << c.Name;
        EXPECT_EQ(seen.back().Method, "GET") << c.Name;
        // The form request carries no X-SIGN, so only the GET rows can be checked for it.
        if (c.Request.Method == Engine::HttpMethod::Get)
        {
            EXPECT_EQ(seen.back().Header("X-SIGN"), "s1") << c.Name;
        }
    }
}

TEST_F(HttpsClientTest, TheTimeOutCoversTheWholeRedirectChain)
{
    LoopbackResponse slowHop = LoopbackResponse::Delayed(LoopbackResponse::Redirect("/hop"), 0.2);
    // Each hop takes 0.2 s, below the limit of 0.5 s, but three take 0.6 s. A limit that started
    // anew at each hop would let the request reach "there".
    Server.Script("GET", "/hop", {slowHop, slowHop, slowHop, LoopbackResponse::Text("there")});
    HttpRequest request = HttpRequest::Get(Server.Url("/hop"));
    request.FollowRedirects = true;
    request.TimeoutSeconds = 0.5;

    HttpResponse response = Fetch(request);

    EXPECT_EQ(response.Error, HttpError::TimedOut) << response.ErrorText;
}

TEST_F(HttpsClientTest, ARedirectOffHttpsOrOffTheHostIsRefusedBeforeAnythingIsSent)
{
    // The targets would answer any method, so an empty log means that the client refused the hop,
    // not that the hop found nothing.
    Plain.Route("*", "/new", LoopbackResponse::Text("plain"));
    OtherPort.Route("*", "/new", LoopbackResponse::Text("other port"));
    Server.Route("*", "/new", LoopbackResponse::Text("other host"));
    Server.Route("*", "/loop", LoopbackResponse::Redirect("/loop"));
    const std::pair<const char*, std::string> locations[] = {
        {"to plain http", Plain.Url("/new")},
        {"to another host name", LocalhostUrl("/new")},
        {"to another port", OtherPort.Url("/new")},
        {"to another scheme", "ftp://127.0.0.1:" + std::to_string(Server.Port()) + "/new"},
        {"on and on", Server.Url("/loop")},
    };
    for (const auto& [name, location] : locations)
    {
        // Routing the path again replaces the last row's answer, so "/old" leads to one place at a
        // time.
        Server.Route("*", "/old", LoopbackResponse::Redirect(location));
        HttpRequest post = HttpRequest::PostJson(Server.Url("/old"), "{}");
        post.Headers.push_back({"X-SIGN", "s1"});
        post.FollowRedirects = true;

        // Tried as GET and as POST, since the method and body must not change the verdict.
        for (const HttpRequest& request : {Signed(Server.Url("/old"), true), post})
        {
            HttpResponse response = Fetch(request);

            EXPECT_EQ(response.Error, HttpError::InvalidRequest) << name << ": " << response.ErrorText;
            // The text sets this refusal apart from that of a malformed request, which has the
            // same error.
            EXPECT_TRUE(response.ErrorText.starts_with("redirect refused")) << name << ": " << response.ErrorText;
            EXPECT_FALSE(response.Succeeded()) << name;
            EXPECT_TRUE(response.Body.empty()) << name;
        }
    }
    EXPECT_TRUE(Plain.Requests().empty());
    EXPECT_TRUE(OtherPort.Requests().empty());
    EXPECT_EQ(Server.RequestCount("/new"), 0u);
    // Two requests, each with ten hops to "/loop": the first comes from "/old", nine from "/loop"
    // itself, and the eleventh hop is refused.
    EXPECT_EQ(Server.RequestCount("/loop"), 2u * 10u);
}

TEST_F(HttpsClientTest, ABodyPastTheLimitIsRefused)
{
    constexpr uint64_t limit = 1 << 20;
    // Announced: a gigabyte trickling out would take minutes, so only refusing it at its
    // headers ends it in time.
    Server.Route("GET", "/announced", LoopbackResponse::Streamed({1ull << 30, 16 * 1024, 0.01}, 1ull << 30));
    // Four times the limit with no length announced, so the client can only find out by counting
    // the bytes as they arrive.
    Server.Route("GET", "/chunked", LoopbackResponse::Streamed({4 * limit}));
    // Exactly as long as the limit, which must still pass.
    Server.Route("GET", "/atLimit", LoopbackResponse::Streamed({limit}));

    for (const char* path : {"/announced", "/chunked"})
    {
        HttpRequest request = HttpRequest::Get(Server.Url(path));
        request.MaxBodyBytes = limit;

        HttpResponse response = Fetch(request);

        EXPECT_EQ(response.Error, HttpError::TooLarge) << path << ": " << response.ErrorText;
        EXPECT_FALSE(response.ErrorText.empty()) << path;
        // Whatever had arrived before the limit was passed is dropped, so a caller never gets part
        // of a body.
        EXPECT_TRUE(response.Body.empty()) << path;
    }
    // No limit is set here, so the client's default applies, and a gigabyte is above it.
    HttpRequest announced = HttpRequest::Get(Server.Url("/announced"));
    EXPECT_EQ(Fetch(announced).BodyBytes, 0u) << "the default limit also refuses before the body";

    HttpRequest atLimit = HttpRequest::Get(Server.Url("/atLimit"));
    atLimit.MaxBodyBytes = limit;
    HttpResponse full = Fetch(atLimit);
    EXPECT_TRUE(full.Succeeded()) << full.ErrorText;
    EXPECT_EQ(full.Body.size(), limit);
}

TEST_F(HttpsClientTest, ADownloadPastTheLimitOrTheFreeSpaceLeavesTheOldFileAndNothingElse)
{
    constexpr uint64_t limit = 1 << 20;
    Server.Route("GET", "/announced", LoopbackResponse::Streamed({4 * limit}, 4 * limit));
    Server.Route("GET", "/chunked", LoopbackResponse::Streamed({4 * limit}));
    // Far past any disk, under a limit lifted out of the way.
    Server.Route("GET", "/vast", LoopbackResponse::Streamed({limit}, 1ull << 62));
    std::ofstream(Target) << "old";

    for (const char* path : {"/announced", "/chunked", "/vast"})
    {
        HttpRequest request = HttpRequest::Get(Server.Url(path));
        // The highest limit leaves the free space as the only reason to refuse "/vast", whose
        // announced 2^62 bytes fit nowhere.
        request.MaxBodyBytes = std::string_view(path) == "/vast" ? UINT64_MAX : limit;

        HttpResponse response = Download(request);

        EXPECT_EQ(response.Error, HttpError::TooLarge) << path << ": " << response.ErrorText;
        EXPECT_EQ(ReadFile(Target), "old") << path;
        EXPECT_EQ(Leftovers(), std::vector<std::string>()) << path;
        if (std::string_view(path) == "/vast")
        {
            // Both refusals share one error, so only the text tells a full disk from a limit.
            EXPECT_NE(response.ErrorText.find("disk"), std::string::npos) << response.ErrorText;
        }
    }
}

TEST_F(HttpsClientTest, ADownloadsBodyCheckRunsBeforeAnythingIsWrittenAndMayRefuseIt)
{
    Server.Route("GET", "/sized", LoopbackResponse::Text("twelve bytes"));
    Server.Route("GET", "/chunked", LoopbackResponse::Streamed({64}));
    Server.Route("GET", "/missing", LoopbackResponse::Text("gone", 404));
    // Past any disk: the check still gets its say first, so it could make room.
    Server.Route("GET", "/vast", LoopbackResponse::Streamed({64}, 1ull << 62));
    struct Case
    {
        const char* Path;
        int Verdict; // 1 accept, 0 refuse, -1 throw
        HttpError Error;
        bool Asked;
        std::optional<uint64_t> AskedLength; // none when the answer announced no length
    };
    // A 404 has no body meant for the file, so its check is not asked. "/vast" is asked and
    // accepted but still refused, so a yes does not override the free space.
    const Case cases[] = {
        {"/sized", 1, HttpError::None, true, 12},
        {"/sized", 0, HttpError::TooLarge, true, 12},
        {"/sized", -1, HttpError::TooLarge, true, 12},
        {"/chunked", 1, HttpError::None, true, std::nullopt},
        {"/missing", 1, HttpError::None, false, std::nullopt},
        {"/vast", 1, HttpError::TooLarge, true, 1ull << 62},
    };
    for (const Case& test : cases)
    {
        // Written anew for each row, because an accepted download has replaced the content.
        std::ofstream(Target) << "old";
        int asked = 0;
        std::optional<uint64_t> seen;
        std::vector<std::string> filesWhenAsked;
        HttpRequest request = HttpRequest::Get(Server.Url(test.Path));
        // Takes the size limit out of play, so the outcome rests on the verdict and the free
        // space.
        request.MaxBodyBytes = UINT64_MAX;
        // Runs inside the download below and notes how often it was asked, with which length, and
        // which files lay in the folder at that moment.
        request.AcceptBody = [&](std::optional<uint64_t> length)
        {
            ++asked;
            seen = length;
            filesWhenAsked = Leftovers();
            // A check that throws must count as a refusal and not break out of the client; its
            // message is looked for in the error text below.
            if (test.Verdict < 0)
                throw std::runtime_error("no volume");
            return test.Verdict == 1;
        };

        HttpResponse response = Download(request);

        EXPECT_EQ(response.Error, test.Error) << test.Path << ": " << response.ErrorText;
        EXPECT_EQ(asked, test.Asked ? 1 : 0) << test.Path << ": asked once for a 2xx answer, never for another";
        EXPECT_EQ(seen, test.AskedLength) << test.Path;
        EXPECT_TRUE(filesWhenAsked.empty()) << test.Path << ": nothing of the body is on disk yet";
        EXPECT_EQ(Leftovers(), std::vector<std::string>()) << test.Path;
        // After a verdict of 1 the file may rightly have changed, so its content is only checked
        // for the others.
        if (test.Verdict != 1)
        {
            EXPECT_EQ(ReadFile(Target), "old") << test.Path;
        }
        if (test.Verdict < 0)
        {
            EXPECT_NE(response.ErrorText.find("no volume"), std::string::npos) << response.ErrorText;
        }
    }
}

// Holds the runtime's only job worker until released, so a test can see what waits for it.
class BlockedWorker
{
public:
    // Returns only when the blocking job is running, so work scheduled afterwards is sure to queue
    // behind it.
    explicit BlockedWorker(Engine::JobSystem& jobs) : _jobs(jobs)
    {
        // With a second worker the download's closing work would run at once and the tests would
        // have nothing to see.
        _jobs.SetJobWorkerCount(1);
        // The job holds its own share of the state, because it may still be looping when this
        // object is already gone.
        _jobs.Schedule(
            [state = _state]
            {
                state->Started = true;
                while (!state->Released)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        _jobs.ScheduleBatchedJobs();
        while (!_state->Started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Sets the flag without waiting for the job. It also frees the worker when a failed assertion
    // leaves the test early.
    ~BlockedWorker() { Release(); }
    void Release() { _state->Released = true; }

private:
    // Atomic, as the test's thread and the worker both read and write these flags.
    struct State
    {
        std::atomic<bool> Started{false};
        std::atomic<bool> Released{false};
    };
    Engine::JobSystem& _jobs;
    // Initialised before the constructor's body runs, which already hands it to the job.
    std::shared_ptr<State> _state = std::make_shared<State>();
};

TEST_F(HttpsClientTest, ADownloadIsSyncedAndRenamedOnAWorkerBeforeItsTaskEnds)
{
    std::string body(3 << 20, 'x');
    Server.Route("GET", "/asset", LoopbackResponse::Text(body));
    std::ofstream(Target) << "old";
    BlockedWorker worker(Runtime.Jobs());
    // True when a single extra file in the folder has the full 3 MiB: the temporary is complete
    // but not yet renamed.
    auto wholeBodyWritten = [&]
    {
        std::vector<std::string> leftovers = Leftovers();
        return leftovers.size() == 1 && std::filesystem::file_size(DataFolder.Path / leftovers[0]) == body.size();
    };

    Task<HttpResponse> task = Client.DownloadToFile(HttpRequest::Get(Server.Url("/asset")), Target);
    ASSERT_TRUE(RunUntil(wholeBodyWritten));
    // Many frames with the worker blocked. If the frames themselves did the closing work, the task
    // would be finished by now.
    Frames(20);

    EXPECT_FALSE(task.IsCompleted());
    // The transfer still counts as active while its file waits for the worker, though all the
    // bytes have arrived.
    EXPECT_EQ(Client.ActiveCount(), 1u);
    // Until the rename, readers of the target get the old content in full.
    EXPECT_EQ(ReadFile(Target), "old");
    worker.Release();
    HttpResponse response = Await(task);
    EXPECT_TRUE(response.Succeeded()) << response.ErrorText;
    EXPECT_EQ(ReadFile(Target), body);
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_EQ(Client.ActiveCount(), 0u);
}

TEST_F(HttpsClientTest, DestroyingTheClientWhileADownloadSettlesLeavesTheFileWhole)
{
    std::string body(3 << 20, 'y');
    Server.Route("GET", "/asset", LoopbackResponse::Text(body));
    std::ofstream(Target) << "old";
    BlockedWorker worker(Runtime.Jobs());
    // A separate client that can be destroyed in the middle. It takes over the fixture's options
    // and with them the certificate bundle.
    auto client = std::make_unique<Engine::HttpClient>(Runtime, Client.Options());
    Task<HttpResponse> task = client->DownloadToFile(HttpRequest::Get(Server.Url("/asset")), Target);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            std::vector<std::string> leftovers = Leftovers();
            return leftovers.size() == 1 && std::filesystem::file_size(DataFolder.Path / leftovers[0]) == body.size();
        }));
    Frames(5);
    // Makes sure the client is destroyed in the state meant here: body written, rename still
    // waiting.
    ASSERT_FALSE(task.IsCompleted());

    // The task is canceled at once, but the work already queued stays queued and still finishes
    // the file after the release.
    client.reset();
    EXPECT_TRUE(task.IsCanceled());
    worker.Release();

    // With the task canceled there is nothing left to await, so the end of the temporary file is
    // the sign that the worker is done.
    EXPECT_TRUE(RunUntil([&] { return Leftovers().empty(); }));
    // A complete body is kept even though its task was canceled; the target never holds a mix of
    // old and new.
    EXPECT_EQ(ReadFile(Target), body);
}
