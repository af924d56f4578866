/*
 * Tests the video player with clips encoded on the spot and with files it must turn down. The
 * fixture writes a short clip before each test, and its Prepare helper steps the runtime until the
 * player's task ends. Since one colour fills each picture, the middle pixel of the texture tells
 * which frame is showing. Playback is stepped by the seconds passed to Frame and Frames, while the
 * waits around preparation use the real clock.
 */
#include "engine/video/VideoPlayer.h"

#include "support/LoopbackHttpServer.h"
#include "support/RuntimeFixture.h"
#include "tests/engine/video/TestVideoEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace
{

using Engine::VideoPlayer;

// The base class brings the data folder and the runtime. It is constructed first, so Clip can
// build its path from the folder.
class VideoPlayerTest : public TestSupport::RuntimeFixture
{
protected:
    std::filesystem::path Clip = DataFolder.Path / "clip.mp4";

    void SetUp() override
    {
        // Four frames at 10 fps: red, green, blue, white.
        TestSupport::WriteTestVideo(Clip, 32, 16, 4, 10, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}});
    }
    // Steps frames of zero length, so the task can go on while game time stands still. The ten
    // real seconds are longer than the default time limit, so a player that gives up by itself is
    // seen as a false result and not as a hang.
    bool Prepare(VideoPlayer& player, const std::filesystem::path& path, double timeout = 5.0)
    {
        Engine::Task<bool> preparing = player.PrepareAsync(path, timeout);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!preparing.IsCompleted() && std::chrono::steady_clock::now() < until)
        {
            Frame(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(preparing.IsCompleted());
        // The result is read only from a finished task; a hang has already failed the check above
        // and counts as not prepared.
        return preparing.IsCompleted() && preparing.Result();
    }
    // The middle of the 32x16 picture. The player must be prepared, since the texture is used
    // unchecked.
    Engine::Color Centre(const VideoPlayer& player) { return player.Texture()->GetPixel(16, 8); }
};

TEST_F(VideoPlayerTest, PlaysFramesIntoTheTextureInTimeAndReportsTheEnd)
{
    VideoPlayer player(Runtime);
    ASSERT_TRUE(Prepare(player, Clip)) << player.Error();
    EXPECT_EQ(player.Width(), 32);
    EXPECT_EQ(player.Height(), 16);
    int ended = 0;
    player.LoopPointReached += [&] { ++ended; };

    player.Play();
    // The first frame shows right after Play, with no step between. The bounds are loose because
    // the colour has been through YUV and lossy compression.
    EXPECT_GT(Centre(player).r, 0.8f);
    EXPECT_LT(Centre(player).g, 0.2f);
    // At 10 fps a step of 0.1 s moves on by exactly one frame, here from red to green.
    Frame(0.1f);
    EXPECT_GT(Centre(player).g, 0.8f);
    EXPECT_LT(Centre(player).r, 0.2f);
    Frame(0.1f);
    EXPECT_GT(Centre(player).b, 0.8f);
    EXPECT_EQ(ended, 0);
    // These steps reach 0.3 s (white), 0.4 s (the end) and 0.5 s, so a count of one also shows
    // that the end is not reported twice.
    Frames(3, 0.1f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.FramesShown(), 4);

    // Stopped, it rewinds: the next play starts with the first frame again.
    player.Play();
    EXPECT_GT(Centre(player).r, 0.8f);
    EXPECT_LT(Centre(player).b, 0.2f);
    player.Stop();
    // One second is well past the 0.4 s clip, so a player still running after Stop would have
    // reported a second end.
    Frames(10, 0.1f);
    EXPECT_EQ(ended, 1);
}

TEST_F(VideoPlayerTest, TheVideosSoundIsDecodedIntoAClipAndASilentVideoHasNone)
{
    VideoPlayer player(Runtime);
    ASSERT_TRUE(Prepare(player, Clip));
    EXPECT_EQ(player.AudioTrack(), nullptr);

    std::filesystem::path sounding = DataFolder.Path / "tone.mp4";
    TestSupport::WriteTestVideo(sounding, 32, 16, 10, 10, {{255, 0, 0}}, true);
    // The same player is prepared again, so the track must come from the new file and replace the
    // earlier null.
    ASSERT_TRUE(Prepare(player, sounding)) << player.Error();
    ASSERT_NE(player.AudioTrack(), nullptr);
    EXPECT_EQ(player.AudioTrack()->Channels(), 1);
    EXPECT_EQ(player.AudioTrack()->Frequency(), 22050);
    EXPECT_NEAR(player.AudioTrack()->Length(), 1.0f, 0.1f) << "the tone lasts as long as the video";
    const std::vector<int16_t>& samples = player.AudioTrack()->Data();
    // A tone at half amplitude peaks near 16384 in 16-bit samples, which leaves ample room for
    // what AAC loses.
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 8000) << "a tone, not silence";
}

TEST_F(VideoPlayerTest, FilesThatAreNotVideosFailToPrepare)
{
    std::filesystem::path page = DataFolder.Path / "page.mp4";
    std::ofstream(page) << "<html><body>not a video</body></html>";
    std::filesystem::path truncated = DataFolder.Path / "cut.mp4";
    {
        std::ifstream in(Clip, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Forty bytes reach little further than the type box that opens an MP4, so the file starts
        // like a video but has no index.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 40);
    }
    for (const auto& path : {page, truncated, DataFolder.Path / "missing.mp4"})
    {
        // A new player for each path, so an error left by one file cannot pass for that of the
        // next.
        VideoPlayer player(Runtime);
        EXPECT_FALSE(Prepare(player, path)) << path;
        EXPECT_FALSE(player.Error().empty()) << path;
        EXPECT_FALSE(player.IsPrepared());
        player.Play(); // harmless without a video
        EXPECT_FALSE(player.IsPlaying());
    }
}

TEST_F(VideoPlayerTest, OnlyTheCreativeContainersAreOpenedAndNothingBeyondTheFile)
{
    // A raw YUV stream FFmpeg plays well, in a container of no creative.
    std::filesystem::path raw = DataFolder.Path / "raw.mp4";
    {
        std::ofstream out(raw, std::ios::binary);
        out << "YUV4MPEG2 W16 H16 F10:1 Ip A1:1 C420jpeg\n";
        // A 4:2:0 picture has one byte of brightness per pixel and half as much again for colour:
        // 16 * 16 * 3 / 2 = 384 bytes.
        for (int frame = 0; frame < 3; ++frame)
            out << "FRAME\n" << std::string(16 * 16 * 3 / 2, '\x80');
    }
    // A playlist whose segment lies on a server.
    TestSupport::LoopbackHttpServer server;
    server.Route("GET", "/segment.ts", TestSupport::LoopbackResponse::Text("x"));
    std::filesystem::path playlist = DataFolder.Path / "list.mp4";
    std::ofstream(playlist) << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                            << server.Url("/segment.ts") << "\n#EXT-X-ENDLIST\n";
    for (const auto& path : {raw, playlist})
    {
        VideoPlayer player(Runtime);
        EXPECT_FALSE(Prepare(player, path)) << path;
        // The message shows that the container was the reason, not some later failure in decoding.
        EXPECT_NE(player.Error().find("only MP4, QuickTime, WebM and Matroska"), std::string::npos)
            << path << ": " << player.Error();
    }
    EXPECT_EQ(server.RequestCount("/segment.ts"), 0u);

    // A colon in the name is part of the file's name, not a protocol.
    std::filesystem::path colon = DataFolder.Path / "creative:1.mp4";
    std::filesystem::copy_file(Clip, colon);
    VideoPlayer player(Runtime);
    EXPECT_TRUE(Prepare(player, colon)) << player.Error();
}

TEST_F(VideoPlayerTest, PrepareGivesUpWhenTheTimeLimitRunsOut)
{
    // A FIFO that nobody writes blocks the open until the limit interrupts it.
    std::filesystem::path fifo = DataFolder.Path / "stalled.mp4";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer(
        [&]
        {
            // Opening for writing blocks until the player opens the other end. The pipe then stays
            // open and empty for 800 ms, so a reader waits for bytes that do not come.
            int fd = ::open(fifo.c_str(), O_WRONLY);
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            if (fd >= 0)
                ::close(fd);
        });
    VideoPlayer player(Runtime);
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(Prepare(player, fifo, 0.2));
    // 700 ms lies between the limit of 200 ms and the 800 ms after which the writer closes, so the
    // limit must have ended the wait, not the close.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(700));
    writer.join();
}

} // namespace
