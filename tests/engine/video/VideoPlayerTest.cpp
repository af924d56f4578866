#include "engine/video/VideoPlayer.h"

#include "support/RuntimeFixture.h"
#include "tests/engine/video/TestVideoEncoder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace
{

using Engine::VideoPlayer;

class VideoPlayerTest : public TestSupport::RuntimeFixture
{
protected:
    std::filesystem::path Clip = DataFolder.Path / "clip.mp4";

    void SetUp() override
    {
        // Four frames at 10 fps: red, green, blue, white.
        TestSupport::WriteTestVideo(Clip, 32, 16, 4, 10, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}});
    }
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
        return preparing.IsCompleted() && preparing.Result();
    }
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
    EXPECT_GT(Centre(player).r, 0.8f);
    EXPECT_LT(Centre(player).g, 0.2f);
    Frame(0.1f);
    EXPECT_GT(Centre(player).g, 0.8f);
    EXPECT_LT(Centre(player).r, 0.2f);
    Frame(0.1f);
    EXPECT_GT(Centre(player).b, 0.8f);
    EXPECT_EQ(ended, 0);
    Frames(3, 0.1f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.FramesShown(), 4);

    // Stopped, it rewinds: the next play starts with the first frame again.
    player.Play();
    EXPECT_GT(Centre(player).r, 0.8f);
    EXPECT_LT(Centre(player).b, 0.2f);
    player.Stop();
    Frames(10, 0.1f);
    EXPECT_EQ(ended, 1);
}

TEST_F(VideoPlayerTest, FilesThatAreNotVideosFailToPrepare)
{
    std::filesystem::path page = DataFolder.Path / "page.mp4";
    std::ofstream(page) << "<html><body>not a video</body></html>";
    std::filesystem::path truncated = DataFolder.Path / "cut.mp4";
    {
        std::ifstream in(Clip, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 40);
    }
    for (const auto& path : {page, truncated, DataFolder.Path / "missing.mp4"})
    {
        VideoPlayer player(Runtime);
        EXPECT_FALSE(Prepare(player, path)) << path;
        EXPECT_FALSE(player.Error().empty()) << path;
        EXPECT_FALSE(player.IsPrepared());
        player.Play(); // harmless without a video
        EXPECT_FALSE(player.IsPlaying());
    }
}

TEST_F(VideoPlayerTest, PrepareGivesUpWhenTheTimeLimitRunsOut)
{
    // A FIFO that nobody writes blocks the open until the limit interrupts it.
    std::filesystem::path fifo = DataFolder.Path / "stalled.mp4";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer(
        [&]
        {
            int fd = ::open(fifo.c_str(), O_WRONLY);
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            if (fd >= 0)
                ::close(fd);
        });
    VideoPlayer player(Runtime);
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(Prepare(player, fifo, 0.2));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(700));
    writer.join();
}

} // namespace
