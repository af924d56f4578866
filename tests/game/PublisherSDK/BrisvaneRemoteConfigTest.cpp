/*
 * Runs the remote configuration's start-up path against a loopback HTTPS server. A lookup request
 * names the address of a document, which is downloaded, checked, cached on disk with its digest
 * and address in the preferences, and then applied to the game's record, ads timing, tokens and
 * texts. When neither a download nor a matching cache is available, the packaged copy is used and
 * start-up still succeeds. Tests register routes before Start and call NewRun between starts to
 * act out a relaunch.
 */
#include "PublisherSDK/BrisvaneLocalization.h"
#include "SdkTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/string/Md5.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{

using SdkTestSupport::GameId;
using TestSupport::LoopbackRequest;
using TestSupport::LoopbackResponse;

// The timer value tells document versions apart: tests use 7, 8 and 42. The rest holds the edge
// cases, such as a key in capitals, a country tier that overrides after_start, and three level
// tokens of which one is well formed.
std::string Document(int rateUsTimer, const std::string& extra = "")
{
    return R"({"version": "", "game_config": {"RATEUSTIMER": )" + std::to_string(rateUsTimer) +
           R"(}, "game_settings": {"live_version": "9.9.9", "nimbrel_key": "secret-backend-key",
           "adjust_level_end_tokens": ["3:tok3", "x:bad", "4:a:b"]},
           "ad_config": {"after_start": 20, "additional_time_settings": {"countries": [{"id": "de_tier",
           "countries": ["germany"], "after_start": 99}]}},
           "localization": [{"code": "play", "en": "Play {1}", "de": "Spielen {1}"}])" +
           extra + "}";
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are on disk, which the comparison with the downloaded
    // text needs. A file that can't be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BrisvaneRemoteConfigTest : public SdkTestSupport::SdkFixture
{
protected:
    // The config server names `documentPath` on itself, for a user in Germany.
    void ServeLookup(const std::string& documentPath)
    {
        // Built once and captured by value, because the route handler runs after this function has
        // returned. Calling ServeLookup again replaces the earlier answer, which is how a test
        // moves the server to a new document.
        std::string url = Server.Url(documentPath);
        Server.Route("GET", LookupPath(),
                     [url](const LoopbackRequest&)
                     {
                         return LoopbackResponse::Json(R"({"url": ")" + url +
                                                       R"(", "country": "Germany", "country_code": "DE",
                                             "gdpr": true})");
                     });
    }
    // Values only the packaged copy in content/publisher sets.
    static bool PackagedCopyApplied()
    {
        // Document() sets live_version to 9.9.9 and has no "loading" text, so neither check can
        // pass on a downloaded configuration.
        return BrisvaneRemoteConfig::gameSettings.live_version == std::optional<std::string>("1.0.0") &&
               !BrisvaneLocalization::NoLocalizationKey("loading");
    }
};

TEST_F(BrisvaneRemoteConfigTest, AFreshStartFetchesVerifiesAndCachesTheConfiguration)
{
    // Capturing begins before Start, so the search for secrets at the end covers the log of the
    // whole start-up.
    Engine::LogCapture log;
    ServeLookup("/docs/v1.json");
    std::string document = Document(7);
    Server.Route("GET", "/docs/v1.json", LoopbackResponse::Json(document));

    ASSERT_TRUE(Start());

    std::vector<LoopbackRequest> requests = Server.Requests();
    // Exactly two requests, the lookup and then the document; a retry or an extra call would fail
    // here.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Path, LookupPath());
    EXPECT_EQ(requests[0].Header("Authorization"), std::string("Bearer ") + SdkTestSupport::Token);
    EXPECT_EQ(requests[0].Header("X-SIGN"), Platform::PublisherPluginStandIn::Settings{}.SignatureHash);
    EXPECT_NE(requests[0].Query.find("&install_store=com.android.vending"), std::string::npos) << requests[0].Query;
    EXPECT_EQ(requests[1].Path, "/docs/v1.json");
    EXPECT_FALSE(requests[1].Header("Authorization")) << "the document is fetched without credentials";

    // Cached exactly as downloaded, readable by the owner only, with its digest and its URL.
    EXPECT_EQ(ReadFile(CachePath()), document);
    // The struct keyword is needed because stat also names the function called below. The empty
    // braces zero the result.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(CachePath().c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The digest is taken over the downloaded text itself, so storing a reformatted document would
    // make the cache fail its own check at the next start.
    EXPECT_EQ(Runtime->Preferences().GetString("brisvane_config_hash"), Engine::Md5::HexOf(document).value());
    EXPECT_EQ(Runtime->Preferences().GetString("brisvane_config_url"), Server.Url("/docs/v1.json"));

    // Applied: the game's record in place (names without regard to case), tiers, tokens, texts.
    EXPECT_EQ(BrisvaneConfig::remoteConfig.RateUsTimer, 7);
    // The document doesn't mention this field. Its default survives because the values are written
    // into the existing record instead of a new one.
    EXPECT_EQ(BrisvaneConfig::remoteConfig.TournamentId, "BaseTournament");
    // The lookup said Germany, which matches "germany" in the de_tier entry, so its 99 replaces
    // the general 20.
    EXPECT_EQ(BrisvaneRemoteConfig::adsConfig.after_start, 99);
    EXPECT_EQ(BrisvaneRemoteConfig::statusOfAdsTimeConfig, "de_tier");
    // Of "3:tok3", "x:bad" and "4:a:b" the first alone is kept: the second has no numeric level
    // and the third has one part too many.
    ASSERT_EQ(BrisvaneRemoteConfig::parsedEndTokens.size(), 1u);
    EXPECT_EQ(BrisvaneRemoteConfig::parsedEndTokens[0].endToken, "tok3");
    // The argument fills {1} in "Play {1}". The English text is used although the lookup placed
    // the user in Germany.
    EXPECT_EQ(BrisvaneLocalization::GetLocalizedText("play", std::string("now")), "Play now");
    EXPECT_EQ(BrisvaneManager::liveVersion, std::optional<std::string>("9.9.9"));
    EXPECT_EQ(ContextOf("remote_config"), "remote");
    EXPECT_EQ(ContextOf("ads_timing_config"), "de_tier");
    EXPECT_EQ(ContextOf("iabtcf_purposeconsents"), Platform::PublisherPluginStandIn::Settings{}.ConsentString);

    for (const auto& entry : log.Entries())
    {
        EXPECT_EQ(entry.Message.find(SdkTestSupport::Token), std::string::npos) << entry.Message;
        EXPECT_EQ(entry.Message.find("secret-backend-key"), std::string::npos) << entry.Message;
    }
}

TEST_F(BrisvaneRemoteConfigTest, AStartSweepsTheTemporariesOfKilledCacheWritesAndKeepsALiveWritersOnes)
{
    // Left beside the cache by killed writes (no process has the id 999999999), in the form earlier builds wrote
    // and in the atomic file's, of this version and another; and some whose writer, this process, still runs.
    const std::string cache = CachePath().filename().string();
    const std::string other = std::string("GameConfig_") + GameId + "_0.9";
    const std::string pid = std::to_string(::getpid());
    const std::vector<std::string> killed{cache + ".tmp-999999999", "." + cache + ".tmp-999999999-4",
                                          other + ".tmp-999999999"};
    const std::vector<std::string> live{cache + ".tmp-" + pid, other + ".tmp-" + pid,
                                        "." + cache + ".tmp-" + pid + "-7"};
    // Each stream is a temporary that closes at the end of its statement, so the half-written
    // files are on disk before Start looks for them.
    for (const std::string& name : killed)
        std::ofstream(Folder->Path / name) << "{\"half\": ";
    // These names carry this process's own id, so the sweep must find the writer alive and leave
    // the files alone, including those of another version.
    for (const std::string& name : live)
        std::ofstream(Folder->Path / name) << "{\"half\": ";
    ServeLookup("/docs/v1.json");
    Server.Route("GET", "/docs/v1.json", LoopbackResponse::Json(Document(7)));

    ASSERT_TRUE(Start());

    EXPECT_EQ(ReadFile(CachePath()), Document(7));
    std::vector<std::string> temporaries;
    for (const auto& entry : std::filesystem::directory_iterator(Folder->Path))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            temporaries.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so both lists are sorted before they are compared.
    std::sort(temporaries.begin(), temporaries.end());
    std::vector<std::string> kept = live;
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(temporaries, kept)
        << "killed writes' temporaries go, live writers' stay, and the cache write leaves none";
}

TEST_F(BrisvaneRemoteConfigTest, ASecondStartUsesTheCacheAndAnEditedCacheIsDownloadedAgain)
{
    ServeLookup("/docs/v1.json");
    Server.Route("GET", "/docs/v1.json", LoopbackResponse::Json(Document(7)));
    ASSERT_TRUE(Start());

    // NewRun keeps the preferences and the cache file, so the second start finds the digest and
    // address the first one stored.
    NewRun();
    ASSERT_TRUE(Start());
    // The lookup still names the same address and the file matches its digest, so the document
    // isn't requested again.
    EXPECT_EQ(Server.RequestCount("/docs/v1.json"), 1u) << "the cached copy is still the same";
    EXPECT_EQ(ContextOf("remote_config"), "cached");
    EXPECT_EQ(BrisvaneConfig::remoteConfig.RateUsTimer, 7);
    EXPECT_EQ(ContextOf("config_hash"), "<none>");

    // One added space leaves the JSON valid but changes its digest. The edit therefore shows up
    // through the digest and not through a parse error.
    std::ofstream(CachePath(), std::ios::app) << " ";
    NewRun();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Server.RequestCount("/docs/v1.json"), 2u);
    EXPECT_EQ(ContextOf("config_hash"), "invalid");
    EXPECT_EQ(ContextOf("remote_config"), "remote");
    EXPECT_EQ(ReadFile(CachePath()), Document(7));
}

TEST_F(BrisvaneRemoteConfigTest, ANewDocumentUrlIsRememberedOnlyOnceItsDownloadVerified)
{
    ServeLookup("/docs/v1.json");
    Server.Route("GET", "/docs/v1.json", LoopbackResponse::Json(Document(7)));
    ASSERT_TRUE(Start());

    // The server names a new document that cannot be fetched yet: the old cache stays in use...
    ServeLookup("/docs/v2.json");
    // The lookup succeeds and the document behind it fails, so the run knows the new address but
    // has no content for it.
    Server.Route("GET", "/docs/v2.json", LoopbackResponse::Text("maintenance", 503));
    NewRun();
    ASSERT_TRUE(Start());
    EXPECT_EQ(BrisvaneConfig::remoteConfig.RateUsTimer, 7);
    // The stored address must describe the cached file. If v2 were stored beside the content of
    // v1, the next start would take the cache for current and stay at 7.
    EXPECT_EQ(Runtime->Preferences().GetString("brisvane_config_url"), Server.Url("/docs/v1.json"));

    // ...and the next start fetches it, rather than taking the old cache for the new document.
    Server.Route("GET", "/docs/v2.json", LoopbackResponse::Json(Document(8)));
    NewRun();
    ASSERT_TRUE(Start());
    EXPECT_EQ(BrisvaneConfig::remoteConfig.RateUsTimer, 8);
    EXPECT_EQ(ContextOf("remote_config"), "remote");
    EXPECT_EQ(Runtime->Preferences().GetString("brisvane_config_url"), Server.Url("/docs/v2.json"));
}

TEST_F(BrisvaneRemoteConfigTest, EveryFailureEndsInThePackagedCopyWithALogLine)
{
    uint16_t closedPort = 0;
    {
        // The server lives for this block alone. Once it is destroyed its port is free again,
        // which gives the "no server" row an address where nothing answers.
        TestSupport::LoopbackHttpServer gone;
        closedPort = gone.Port();
    }
    struct Case
    {
        const char* Name;
        std::function<void()> Arrange;
        const char* LogLine;
    };
    const Case cases[] = {
        {"no server", [&] { Settings.configServerHost = "127.0.0.1:" + std::to_string(closedPort); },
         "Error while fetching remote config from https://127.0.0.1:"},
        {"slow server",
         [&] {
             // The answer itself would be well formed; the five second delay is what makes the
             // request time out.
             Server.Route("GET", LookupPath(),
                          LoopbackResponse::Delayed(LoopbackResponse::Json(R"({"url": ""})"), 5.0));
         },
         "TimedOut"},
        {"error status", [&] { Server.Route("GET", LookupPath(), LoopbackResponse::Text("down", 503)); },
         "status ServiceUnavailable"},
        {"malformed answer", [&] { Server.Route("GET", LookupPath(), LoopbackResponse::Json("{\"url\": ")); },
         "the config server's answer is not valid JSON"},
        {"answer that is no object", [&] { Server.Route("GET", LookupPath(), LoopbackResponse::Json("null")); },
         "the config server's answer is not a JSON object"},
        {"malformed document",
         [&]
         {
             // The lookup works here, so the failure comes from the document, one step later than
             // in the rows above.
             ServeLookup("/docs/broken.json");
             Server.Route("GET", "/docs/broken.json", LoopbackResponse::Json("{\"game_config\": [1, 2"));
         },
         "the configuration document is not valid JSON"},
        {"document on another host",
         [&] {
             Server.Route("GET", LookupPath(),
                          LoopbackResponse::Json(R"({"url": "https://elsewhere.invalid/c.json"})"));
         },
         "is not an https address on the config server"},
        {"document over plain http",
         [&]
         {
             // Host and port are the config server's own, so the scheme is the one thing that can
             // cause the refusal.
             std::string url = "http://" + Settings.configServerHost + "/docs/v1.json";
             Server.Route("GET", LookupPath(), LoopbackResponse::Json(R"({"url": ")" + url + R"("})"));
         },
         "is not an https address on the config server"},
        {"untrusted certificate", [&] { Settings.caFile.clear(); }, "Tls"},
    };
    for (const Case& c : cases)
    {
        // Rows change the host and the certificate file, so both are set back before the next
        // Arrange. Without this, every row after "no server" would fail to connect and never reach
        // its own case.
        Settings.configServerHost = "127.0.0.1:" + std::to_string(Server.Port());
        Settings.caFile = Server.CertificateFile();
        NewRun(true);
        c.Arrange();
        // Created afresh for each row, so a line logged by an earlier row can't satisfy this row's
        // check.
        Engine::LogCapture log;

        // No configuration failure may stop start-up, so Start succeeds in every row.
        EXPECT_TRUE(Start()) << c.Name;

        EXPECT_TRUE(log.Contains(c.LogLine)) << c.Name;
        EXPECT_TRUE(log.Contains("[BrisvaneRemoteConfig] Using the packaged configuration")) << c.Name;
        EXPECT_TRUE(PackagedCopyApplied()) << c.Name;
        // The packaged copy reports "cached" just as a real cache does, so the log line and
        // PackagedCopyApplied are what tell the two apart.
        EXPECT_EQ(ContextOf("remote_config"), "cached") << c.Name;
        // Neither a rejected document nor the packaged copy may be written to the cache, where a
        // later start would take it for a download.
        EXPECT_FALSE(std::filesystem::exists(CachePath())) << c.Name;
    }
}

TEST_F(BrisvaneRemoteConfigTest, ACacheWhoseDigestDoesNotMatchIsNotUsed)
{
    ServeLookup("/docs/v1.json");
    Server.Route("GET", "/docs/v1.json", LoopbackResponse::Json(Document(7)));
    ASSERT_TRUE(Start());
    // The replacement is a complete, valid document, but the stored digest belongs to Document(7).
    // If the digest were ignored, the timer would read 42.
    std::ofstream(CachePath(), std::ios::trunc) << Document(42);
    // The server is put out of reach so that a fresh download can't replace the altered file and
    // hide how it was treated.
    Settings.configServerHost = "127.0.0.1:9";
    Engine::LogCapture log;

    NewRun();
    ASSERT_TRUE(Start());

    EXPECT_TRUE(
        log.Contains("[BrisvaneRemoteConfig] The cached configuration does not match its digest; it is not used"));
    EXPECT_TRUE(PackagedCopyApplied());
    EXPECT_EQ(BrisvaneConfig::remoteConfig.RateUsTimer, 60);
    // The local copy keeps the server's last answer on the user.
    EXPECT_EQ(BrisvaneRemoteConfig::country, "Germany");
    EXPECT_TRUE(BrisvaneRemoteConfig::gdpr);
}

TEST_F(BrisvaneRemoteConfigTest, LookupValuesAreEscapedAndEachUrlHasItsOwnRequestId)
{
    // The URL is built from the manager's static state, so the test fills that in directly and
    // needs no Start.
    BrisvaneManager::settings = Settings;
    BrisvaneManager::gameId = "g/1?x";
    BrisvaneManager::appVersion = "1.0 beta";
    BrisvaneManager::deviceId = "id&device_idfa=forged";
    BrisvaneManager::installStore = "store#frag";

    std::string first = BrisvaneRemoteConfig::BuildRemoteConfigUrl();
    std::string second = BrisvaneRemoteConfig::BuildRemoteConfigUrl();

    std::string base = "https://" + Settings.configServerHost + "/configs/version/g%2F1%3Fx/1.0%20beta?request_id=";
    EXPECT_EQ(first.substr(0, base.size()), base);
    // The & and = inside the device id are escaped, so the value stays one parameter and can't add
    // a device_idfa of its own.
    EXPECT_NE(first.find("&device_id=id%26device_idfa%3Dforged&"), std::string::npos) << first;
    EXPECT_NE(first.find("&install_store=store%23frag"), std::string::npos) << first;
    EXPECT_EQ(first.find("device_idfa=forged"), std::string::npos);
    // Numbers from 100000000 up to 899999999 all have nine digits, so nine characters after the
    // base are exactly the id, and the comparison below can skip it by length.
    int requestId = std::stoi(first.substr(base.size(), 9));
    EXPECT_GE(requestId, 100000000);
    EXPECT_LT(requestId, 900000000);
    EXPECT_NE(first, second);
    // Past the id the two URLs are equal, so the id accounts for the whole difference between
    // them.
    EXPECT_EQ(first.substr(base.size() + 9), second.substr(base.size() + 9));
}

TEST_F(BrisvaneRemoteConfigTest, TheConfigurationsVersionBecomesTheAppVersionFromTheFirstStartOn)
{
    ServeLookup("/docs/v1.json");
    Server.Route("GET", "/docs/v1.json", LoopbackResponse::Json(R"({"version": "2.0.1"})"));

    ASSERT_TRUE(Start());

    EXPECT_EQ(Runtime->Preferences().GetString("brisvane_init_app_version"), "2.0.1");
    // This is the very first event of the run, so the configured version must be in place before
    // any event is sent.
    nlohmann::json record = nlohmann::json::parse(Plugin->Events().front().Json);
    EXPECT_EQ(record.at("app_ver"), "2.0.1");
    EXPECT_EQ(record.at("init_app_ver"), "2.0.1");
    int32_t installTime = Runtime->Preferences().GetInt("brisvane_init_install_time", 0);
    EXPECT_GT(installTime, 0);

    Server.Route("GET", "/docs/v1.json", LoopbackResponse::Json(R"({"version": "2.0.2"})"));
    std::ofstream(CachePath(), std::ios::app) << " "; // forces a new download
    NewRun();
    ASSERT_TRUE(Start());
    // The current version follows the new document, while the first version and the install time
    // are written once and then kept.
    EXPECT_EQ(BrisvaneManager::appVersion, std::optional<std::string>("2.0.2"));
    EXPECT_EQ(Runtime->Preferences().GetString("brisvane_init_app_version"), "2.0.1") << "kept from the first start";
    EXPECT_EQ(Runtime->Preferences().GetInt("brisvane_init_install_time", 0), installTime);
}

} // namespace
