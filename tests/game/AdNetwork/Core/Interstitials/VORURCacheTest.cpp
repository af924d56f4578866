/*
 * Checks the ad file cache through what it leaves behind: the files in its folder, its log lines
 * and the flags of the ad units it was given. The fixture configures the static cache before each
 * test. Tests then place sparse files of a chosen size and age, replace the free-space answer
 * where it matters, and start a download, an eviction or the startup sweep. A download spans
 * several frames, so a test can change its units while one runs.
 */
#include "AdNetwork/Core/Interstitials/VORURCache.h"
#include "engine/core/Log.h"
#include "engine/core/error/InvalidOperationException.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebFixture.h"
#include "tests/game/AdNetwork/TestCreative.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using TestSupport::LoopbackResponse;
using Zandori::AdService::Core::Interstitials::AdUnitState;
using Zandori::AdService::Core::Interstitials::VORURCache;

const std::string& VideoBytes = TestSupport::TestCreativeBytes();
constexpr uint64_t MiB = 1048576;

// Answers one request with a header that promises more body than it sends, then hangs up.
class TruncatingServer
{
public:
    // The zeroed address asks for port 0, so the system picks a free port, which getsockname reads
    // back for Url(). Listening starts before the thread does, so a client may connect before
    // accept() runs.
    TruncatingServer()
    {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        ::listen(_socket, 1);
        _thread = std::thread(
            [this]
            {
                int client = ::accept(_socket, nullptr, nullptr);
                // accept() fails when the destructor shuts the socket down before a client came;
                // the thread then just ends.
                if (client < 0)
                    return;
                char buffer[4096];
                (void)::recv(client, buffer, sizeof(buffer), 0);
                // Announces 5000 bytes and sends 100, so the close that follows leaves the client
                // 4900 bytes short.
                std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + VideoBytes.substr(0, 100);
                (void)::send(client, answer.data(), answer.size(), 0);
                ::close(client);
            });
    }
    // The shutdown wakes a thread still blocked in accept(), so that the join can return. Without
    // the join, destroying a joinable std::thread would end the program.
    ~TruncatingServer()
    {
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/a.mp4"; }

private:
    int _socket = -1;
    uint16_t _port = 0;
    std::thread _thread;
};

// Notes the thread that wrote the size cap's "no eviction needed" line.
class ThreadOfCapCheck : public Engine::ILogSink
{
public:
    // Takes the place of the current sink and keeps that one for the destructor to put back.
    // Write() passes nothing on to it.
    ThreadOfCapCheck() : _previous(Engine::Log::SetSink(this)) {}
    ~ThreadOfCapCheck() override { Engine::Log::SetSink(_previous); }
    // May run on a job worker while the test thread reads the result, hence the lock. A later
    // matching line overwrites an earlier one.
    void Write(Engine::LogLevel, std::string_view message) override
    {
        if (message.find("Proactive cap check") != std::string_view::npos)
        {
            std::lock_guard lock(_mutex);
            _thread = std::this_thread::get_id();
        }
    }
    std::thread::id Thread() const
    {
        std::lock_guard lock(_mutex);
        return _thread;
    }

private:
    Engine::ILogSink* _previous;
    mutable std::mutex _mutex;
    std::thread::id _thread;
};

class VORURCacheTest : public TestSupport::WebFixture
{
protected:
    TestSupport::LoopbackHttpServer Server;
    Engine::HttpClient Client{Runtime};
    Engine::LogCapture Log;

    void SetUp() override
    {
        VORURCache::Configure(Client, DataFolder.Path / "cache");
        VORURCache::SetFreeSpaceQuery({});
    }
    // A replaced query may capture locals of the test body by reference. Those are gone by now, so
    // it must not stay installed for the next test.
    void TearDown() override { VORURCache::SetFreeSpaceQuery({}); }

    fs::path Folder() const { return DataFolder.Path / "cache" / "ua_ad_cache"; }
    // Lists temporary files too, so an empty result also proves that no .tmp was left. Sorted
    // because directory order is unspecified.
    std::vector<std::string> FilesInCache() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Runs one download to its end with a fixed list of units; tests whose list changes meanwhile
    // call DownloadVideoAsync themselves. The check is an EXPECT because gtest's ASSERT macros do
    // not compile in a function that returns a value.
    std::optional<fs::path> Download(const std::string& url, const std::string& assetId, VORURCache::States states = {})
    {
        Engine::Task<std::optional<fs::path>> task =
            VORURCache::DownloadVideoAsync(url, assetId, [states] { return states; });
        EXPECT_TRUE(RunUntilDone(task));
        return task.Result();
    }
    fs::path Place(const std::string& name, uint64_t bytes, std::chrono::hours age)
    {
        fs::path path = VORURCache::GetCacheDirectory() / name;
        std::ofstream(path, std::ios::binary) << "x";
        fs::resize_file(path, bytes); // sparse: costs no disk
        // The age is set last, since writing and resizing both refresh the modification time.
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
        return path;
    }
};

TEST_F(VORURCacheTest, DownloadPromotesIntoTheCacheAndLaterLoadsUseTheFile)
{
    Server.Route("GET", "/a.mp4", LoopbackResponse::Text(VideoBytes));
    std::optional<fs::path> first = Download(Server.Url("/a.mp4"), "asset-1");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, VORURCache::GetLocalPathForAsset("asset-1"));
    EXPECT_EQ(FilesInCache(), std::vector<std::string>{first->filename().string()});
    EXPECT_TRUE(Log.Contains("[VORURCache] Video downloaded successfully."));

    // This address has no route, and the request count stays at 1: the asset id alone decides that
    // the file is cached.
    std::optional<fs::path> second = Download(Server.Url("/other.mp4"), "asset-1");
    EXPECT_EQ(second, first);
    EXPECT_EQ(Server.Requests().size(), 1u);
    EXPECT_TRUE(Log.Contains("File already cached"));
}

TEST_F(VORURCacheTest, AssetIdsThatNameOtherFoldersStayInsideTheCache)
{
    for (std::string id : {"../../escape", "/etc/passwd", "..", "a/../../b", "x\\..\\y"})
    {
        fs::path path = VORURCache::GetLocalPathForAsset(id);
        EXPECT_EQ(path.parent_path(), Folder()) << id;
        EXPECT_NE(path.filename().string().front(), '.') << id;
    }
    Server.Route("GET", "/a.mp4", LoopbackResponse::Text(VideoBytes));
    std::optional<fs::path> stored = Download(Server.Url("/a.mp4"), "../../escape");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->parent_path(), Folder());
    // Without sanitising, cache/ua_ad_cache/../../escape.mp4 would resolve to this path.
    EXPECT_FALSE(fs::exists(DataFolder.Path / "escape.mp4"));

    // Ids that sanitise to the same text keep files of their own.
    EXPECT_NE(VORURCache::GetLocalPathForAsset("a/b"), VORURCache::GetLocalPathForAsset("a?b"));
    EXPECT_NE(VORURCache::GetLocalPathForHtml("x y"), VORURCache::GetLocalPathForHtml("x_y"));
    EXPECT_TRUE(VORURCache::GetLocalPathForAsset("a/b").filename().string().starts_with("a_b-"));
}

TEST_F(VORURCacheTest, FailedDownloadsLeaveNoFileBehind)
{
    Server.Route("GET", "/missing.mp4", LoopbackResponse::Text("gone", 404));
    Server.Route("GET", "/page.mp4", LoopbackResponse::Text("<html>not a video</html>"));
    TruncatingServer truncating;
    struct Case
    {
        std::string Url;
        std::string Logged;
    };
    std::vector<Case> cases = {
        {Server.Url("/missing.mp4"), "[VORURCache] Video download failed (network/HTTP) for a: "},
        {Server.Url("/page.mp4"), "is not a video. Discarding."},
        {truncating.Url(), "[VORURCache] Video download failed (network/HTTP) for a: "},
    };
    for (const Case& c : cases)
    {
        // The first and third cases expect the same text; without clearing, the first one's line
        // would satisfy the third.
        Log.Clear();
        EXPECT_EQ(Download(c.Url, "a"), std::nullopt) << c.Url;
        EXPECT_TRUE(Log.Contains(c.Logged)) << c.Url;
        EXPECT_TRUE(FilesInCache().empty()) << c.Url;
    }

    // A body whose length differs from what was announced is discarded at promotion.
    fs::path temp = Folder() / "b.mp4.tmp";
    std::ofstream(temp, std::ios::binary) << VideoBytes;
    // Promotion is called directly, expecting one byte more than the file has, because over HTTP a
    // short body already fails as a network error, as in the third case.
    EXPECT_EQ(VORURCache::PromoteTempFile(temp, Folder() / "b.mp4", VideoBytes.size() + 1, "b", "Video"), std::nullopt);
    EXPECT_TRUE(Log.Contains("[VORURCache] Download incomplete for b: expected " +
                             std::to_string(VideoBytes.size() + 1) + " bytes, received " +
                             std::to_string(VideoBytes.size()) + " bytes. Discarding."));
    EXPECT_TRUE(FilesInCache().empty());
}

TEST_F(VORURCacheTest, FullDiskRefusesTheDownloadAndSparesFilesOnScreen)
{
    Server.Route("GET", "/a.mp4", LoopbackResponse::Text(VideoBytes));
    // The one file that could make way belongs to a unit on screen, so with 1000 bytes free there
    // is nothing to evict.
    fs::path showing = Place("old.mp4", 10 * MiB, std::chrono::hours(5));
    AdUnitState unit;
    unit.IsReady = unit.IsShowing = true;
    unit.CachedVideoPath = showing.string();
    fs::path queried;
    VORURCache::SetFreeSpaceQuery(
        [&](const fs::path& path)
        {
            queried = path;
            return uint64_t{1000};
        });

    Engine::Task<std::optional<fs::path>> task =
        VORURCache::DownloadVideoAsync(Server.Url("/a.mp4"), "a", [&] { return VORURCache::States{&unit}; });
    ASSERT_TRUE(RunUntilDone(task));
    // Lack of space surfaces as an exception, unlike HTTP and content failures, which yield
    // nullopt.
    EXPECT_THROW(task.Result(), Engine::InvalidOperationException);
    EXPECT_TRUE(Log.Contains("[VORURCache] No evictable cached files to free space for a"));
    EXPECT_EQ(FilesInCache(), std::vector<std::string>{"old.mp4"});
    EXPECT_EQ(queried, Folder()); // the volume the file goes to
    EXPECT_TRUE(unit.IsReady);

    // The permit came back: the next download runs once there is room.
    VORURCache::SetFreeSpaceQuery([](const fs::path&) { return uint64_t{1} << 40; });
    EXPECT_TRUE(Download(Server.Url("/a.mp4"), "a").has_value());
}

// Free space starts one byte below the buffer plus the file's length. A check that left out the
// length would see enough room and evict nothing, so the eviction proves that the length was
// counted.
TEST_F(VORURCacheTest, RoomIsMadeOnceTheLengthIsKnownAndBeforeTheBodyLands)
{
    Server.Route("GET", "/a.mp4", LoopbackResponse::Text(VideoBytes));
    fs::path old = Place("old.mp4", 10 * MiB, std::chrono::hours(5));
    std::vector<std::string> filesWhenAsked;
    // One byte short of the file and its buffer until the old file makes way.
    VORURCache::SetFreeSpaceQuery(
        [&](const fs::path&)
        {
            if (filesWhenAsked.empty())
                filesWhenAsked = FilesInCache();
            return VORURCache::StorageBufferBytes + VideoBytes.size() - 1 + (fs::exists(old) ? 0 : 10 * MiB);
        });
    std::optional<fs::path> stored = Download(Server.Url("/a.mp4"), "a");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(filesWhenAsked, std::vector<std::string>{"old.mp4"}) << "nothing of the download was on disk";
    EXPECT_EQ(FilesInCache(), std::vector<std::string>{stored->filename().string()});
    EXPECT_TRUE(Log.Contains("[VORURCache] Evicted cached file: old.mp4 (10MB)"));
}

TEST_F(VORURCacheTest, AUnitThatGoesOnScreenDuringADownloadKeepsItsFile)
{
    Server.Route("GET", "/slow.mp4", LoopbackResponse::Delayed(LoopbackResponse::Text(VideoBytes), 0.3));
    // Exactly at the cap: the new file takes the folder past it, so the oldest file not on screen goes.
    fs::path older = Place("older.mp4", 200 * MiB, std::chrono::hours(5));
    fs::path newer = Place("newer.png", VORURCache::SizeCapBytes - 200 * MiB, std::chrono::hours(4));
    VORURCache::States live;
    Engine::Task<std::optional<fs::path>> task =
        VORURCache::DownloadVideoAsync(Server.Url("/slow.mp4"), "a", [&] { return live; });
    Frames(2);
    ASSERT_FALSE(task.IsCompleted());
    AdUnitState unit;
    unit.IsReady = unit.IsShowing = true;
    unit.CachedVideoPath = older.string();
    live.push_back(&unit);

    ASSERT_TRUE(RunUntilDone(task));
    ASSERT_TRUE(task.Result().has_value());
    // By age alone the five-hour file would go first. Its unit came on screen after the download
    // began, so the four-hour file goes instead, which shows that the units are asked for again
    // late in the download.
    EXPECT_TRUE(fs::exists(older));
    EXPECT_FALSE(fs::exists(newer));
    EXPECT_TRUE(unit.IsReady);
}

TEST_F(VORURCacheTest, EvictionDeletesOldestFirstUntilTheShortfallAndInvalidatesUnits)
{
    fs::path oldest = Place("o1.mp4", 40 * MiB, std::chrono::hours(50));
    fs::path middle = Place("o2.html", 40 * MiB, std::chrono::hours(40));
    fs::path newest = Place("o3.png", 40 * MiB, std::chrono::hours(30));
    // The buffer is missed by 60 MiB: deleting the oldest file leaves 20 MiB to find, deleting the
    // next gives 20 MiB to spare, so the third stays. The subtraction is unsigned and needs a
    // buffer of at least 60 MiB.
    uint64_t baseFree = VORURCache::StorageBufferBytes - 60 * MiB;
    VORURCache::SetFreeSpaceQuery(
        [&](const fs::path&)
        {
            uint64_t gone = 0;
            for (const fs::path& p : {oldest, middle, newest})
                gone += fs::exists(p) ? 0 : 40 * MiB;
            return baseFree + gone;
        });
    // Ready but not on screen, so its file may go. The unit then has to lose both flag and path,
    // or it would still offer a deleted file.
    AdUnitState pointing;
    pointing.IsReady = true;
    pointing.CachedVideoPath = oldest.string();

    EXPECT_TRUE(VORURCache::EnsureStorageAvailable("new", 0, {&pointing}));
    EXPECT_FALSE(fs::exists(oldest));
    EXPECT_FALSE(fs::exists(middle));
    EXPECT_TRUE(fs::exists(newest));
    EXPECT_FALSE(pointing.IsReady);
    EXPECT_TRUE(pointing.CachedVideoPath.empty());

    // The two deleted files count as 80 MiB free, and the last could add 40. That is too little,
    // and the refusal comes before a deletion, so the newest file survives.
    baseFree = 0;
    EXPECT_FALSE(VORURCache::EnsureStorageAvailable("new", 0, {}));
    EXPECT_TRUE(Log.Contains("[VORURCache] Eviction would not free enough space for new: "));
    EXPECT_TRUE(fs::exists(newest));
}

TEST_F(VORURCacheTest, StartupHousekeepingSweepsOldFilesAndKeepsTheSizeCap)
{
    using std::chrono::hours;
    // One hour past the 30-day limit goes and 29 days stays. The .tmp stays even at 40 days,
    // because the sweep passes temporary files over.
    Place("stale.mp4", 10, hours(24 * 30) + hours(1));
    Place("fresh.mp4", 10, hours(24 * 29));
    Place("stale.mp4.tmp", 10, hours(24 * 40));
    ThreadOfCapCheck sink;
    Engine::Task<> sweep = VORURCache::RunStartupHousekeepingAsync(Runtime.Jobs(), 30);
    ASSERT_TRUE(RunUntilDone(sweep));
    EXPECT_EQ(FilesInCache(), (std::vector<std::string>{"fresh.mp4", "stale.mp4.tmp"}));
    ASSERT_GT(Runtime.Jobs().JobWorkerCount(), 0);
    // Needed beside the next check: an empty id also differs from this thread's, so that check
    // alone would pass if the line had not been written.
    EXPECT_NE(sink.Thread(), std::thread::id{});
    EXPECT_NE(sink.Thread(), std::this_thread::get_id()) << "the folder is walked off the main thread";

    fs::remove(Folder() / "fresh.mp4");
    fs::path showing = Place("a.mp4", 150 * MiB, hours(9));
    Place("b.mp4", 150 * MiB, hours(8));
    // 150 + 150 + (cap - 300) MiB is exactly the cap. The 10-byte .tmp is still in the folder and
    // must not count, or an eviction would follow.
    Place("c.html", VORURCache::SizeCapBytes - 300 * MiB, hours(7));
    VORURCache::EnforceProactiveSizeCap(nullptr);
    EXPECT_EQ(FilesInCache().size(), 4u) << "exactly at the cap stays";

    // One byte over the cap. The oldest file is on screen and exempt, so the next oldest, b.mp4,
    // goes, and its 150 MiB bring the total back under.
    Place("d.png", 1, hours(1));
    AdUnitState unit;
    unit.IsReady = unit.IsShowing = true;
    unit.CachedVideoPath = showing.string();
    VORURCache::States states{&unit};
    VORURCache::EnforceProactiveSizeCap(&states);
    EXPECT_EQ(FilesInCache(), (std::vector<std::string>{"a.mp4", "c.html", "d.png", "stale.mp4.tmp"}));
    EXPECT_TRUE(unit.IsReady);
}

TEST_F(VORURCacheTest, HousekeepingWaitsForARunningDownload)
{
    Server.Route("GET", "/slow.mp4", LoopbackResponse::Delayed(LoopbackResponse::Text(VideoBytes), 0.3));
    Place("stale.mp4", 10, std::chrono::hours(24 * 31));
    // Has to start before the sweep, since it is what the sweep waits behind. It runs without a
    // provider of units.
    Engine::Task<std::optional<fs::path>> download = VORURCache::DownloadVideoAsync(Server.Url("/slow.mp4"), "s", {});
    Engine::Task<> sweep = VORURCache::RunStartupHousekeepingAsync(Runtime.Jobs(), 30);
    Frames(3);
    EXPECT_FALSE(sweep.IsCompleted());
    ASSERT_TRUE(RunUntilDone(sweep));
    EXPECT_TRUE(download.IsCompleted());
    EXPECT_EQ(FilesInCache(), std::vector<std::string>{VORURCache::GetLocalPathForAsset("s").filename().string()});
}

TEST_F(VORURCacheTest, ADownloadMayBringNoMoreThanTheCapLeavesBesideFilesOnScreen)
{
    Server.Route("GET", "/a.mp4", LoopbackResponse::Text(VideoBytes));
    Place("old.mp4", 200 * MiB, std::chrono::hours(5));
    EXPECT_EQ(VORURCache::DownloadLimitBytes({}), VORURCache::SizeCapBytes) << "files not on screen can make way";

    // The cap less the bytes on screen leaves 1000. The 200 MiB file is not subtracted, because it
    // can be evicted. The video is longer than 1000 bytes and is refused.
    fs::path showing = Place("showing.mp4", VORURCache::SizeCapBytes - 1000, std::chrono::hours(4));
    AdUnitState unit;
    unit.IsReady = unit.IsShowing = true;
    unit.CachedVideoPath = showing.string();
    ASSERT_GT(VideoBytes.size(), 1000u);
    EXPECT_EQ(VORURCache::DownloadLimitBytes({&unit}), 1000u);
    EXPECT_EQ(Download(Server.Url("/a.mp4"), "a", {&unit}), std::nullopt);
    EXPECT_TRUE(Log.Contains("[VORURCache] Video for a is larger than the cache can take (1000 bytes). Discarding."));
    EXPECT_FALSE(fs::exists(VORURCache::GetLocalPathForAsset("a")));
    EXPECT_FALSE(fs::exists(fs::path(VORURCache::GetLocalPathForAsset("a")) += ".tmp"));

    // With room beside the file on screen the new file lands, and the oldest other file makes way for it:
    // the folder was exactly at its cap before the download.
    fs::resize_file(showing, VORURCache::SizeCapBytes - 200 * MiB);
    std::optional<fs::path> stored = Download(Server.Url("/a.mp4"), "a", {&unit});
    ASSERT_TRUE(stored.has_value());
    // FilesInCache() sorts, so this literal order needs the stored name to come before
    // showing.mp4.
    EXPECT_EQ(FilesInCache(), (std::vector<std::string>{stored->filename().string(), "showing.mp4"}));
    EXPECT_TRUE(fs::exists(showing));
}

} // namespace
