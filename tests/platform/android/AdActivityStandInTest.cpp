#include "platform/android/AdActivityStandIn.h"

#include "engine/render/RenderFixture.h"
#include "support/RuntimeFixture.h"
#include "tests/engine/video/TestVideoEncoder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/widgets/Button.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Platform::AdActivityStandIn;
using RenderTesting::Describe;
using RenderTesting::Near;

// Turns each callback into one string, so that order and payload can be compared in a single
// vector. The mutex lets workers add calls while the test reads.
class RecordingCallback : public Platform::AdActivityCallback
{
public:
    void onAdStarted() override { Add("started"); }
    void onAdClicked() override { Add("clicked"); }
    void onAdFinished(bool success) override { Add(success ? "finished" : "finished(false)"); }
    void onAdFailed(const std::string& error) override { Add("failed: " + error); }
    void onAdFeedback(const std::string& preference) override { Add("feedback: " + preference); }

    std::vector<std::string> Calls()
    {
        // Returns a copy made under the lock, so the caller can compare it while more calls come
        // in.
        std::lock_guard lock(_mutex);
        return _calls;
    }

private:
    void Add(std::string call)
    {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
    }
    std::mutex _mutex;
    std::vector<std::string> _calls;
};

class AdActivityStandInTest : public RenderTesting::RenderFixture
{
protected:
    TestSupport::TempDataFolder Folder;
    // Needs Folder to be declared above it, because members are initialised in declaration order.
    std::filesystem::path Clip = Folder.Path / "creative.mp4";
    std::shared_ptr<RecordingCallback> Recorder = std::make_shared<RecordingCallback>();
    AdActivityStandIn* Activity = nullptr;

    void SetUp() override
    {
        RenderFixture::SetUp();
        // Three frames at 10 fps: red, green, blue; the screen behind is black.
        TestSupport::WriteTestVideo(Clip, 16, 16, 3, 10, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
        MakeCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
        ASSERT_NE(Engine::UiRenderer::Attach(*_runtime), nullptr);
        // Long enough that only the viewer's close ends the show.
        AdActivityStandIn::Settings settings;
        settings.PlaySeconds = 30.0;
        Activity = &AdActivityStandIn::Install(*_runtime, settings);
        AdActivityStandIn::SetCallback(Recorder);
    }
    void TearDown() override
    {
        // The callback is set on the class and not on one instance, so without this the recorder
        // would stay registered after the test.
        AdActivityStandIn::SetCallback(nullptr);
        RenderFixture::TearDown();
    }

    void Show(const std::filesystem::path& path)
    {
        Platform::AndroidIntent intent;
        intent.ClassName = AdActivityStandIn::ActivityClass;
        intent.Extras["VIDEO_PATH"] = path.string();
        Platform::AndroidBridge::Ensure(*_runtime).StartActivity(intent);
    }
    bool RunUntil(const std::function<bool()>& done)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Runs at least one frame even if the condition already holds. The limit is ten seconds of
        // real time, and the short sleep gives worker threads time to get on. The closing check
        // makes a timeout return false.
        do
        {
            RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (!done() && std::chrono::steady_clock::now() < until);
        return done();
    }
    Engine::Color32 Middle() { return Pixel(kSize / 2, kSize / 2); }
    // The encoder blurs small saturated frames: the frame's colour is the channel that stands out.
    static bool Mostly(const Engine::Color32& c, int channel)
    {
        // The channel must exceed 60 and lead both others by more than 30. For channel 0, (200,
        // 90, 80) passes, while (70, 50, 20) fails because 70 is not above 50 + 30. Black never
        // passes.
        int v[3] = {c.r, c.g, c.b};
        return v[channel] > 60 && v[channel] > v[(channel + 1) % 3] + 30 && v[channel] > v[(channel + 2) % 3] + 30;
    }
};

TEST_F(AdActivityStandInTest, ShowsTheVideoOverTheGameUntilTheViewerClosesIt)
{
    Show(Clip);
    // No frame has run yet, so the layer has to be created within the StartActivity call.
    ASSERT_NE(Activity->Layer(), nullptr);
    EXPECT_GT(Activity->Layer()->GetSortingOrder(), 1000) << "the layer stands over every game canvas";

    // How many frames pass before the first picture is not fixed, so this waits for red instead of
    // counting. The frame counts below start from that moment.
    ASSERT_TRUE(RunUntil([&] { return Mostly(Middle(), 0); })) << Describe(Middle());
    EXPECT_TRUE(Mostly(Pixel(1, 1), 0)) << "fills the screen: " << Describe(Pixel(1, 1));
    EXPECT_TRUE(Mostly(Pixel(kSize - 2, kSize - 2), 0)) << Describe(Pixel(kSize - 2, kSize - 2));
    EXPECT_EQ(Activity->CloseControl(), nullptr) << "no close while the video plays";

    // The frames move on with the game's frames: green after a tenth of a second, then blue.
    for (int i = 0; i < 6; ++i)
        RunFrame();
    EXPECT_TRUE(Mostly(Middle(), 1)) << Describe(Middle());
    for (int i = 0; i < 6; ++i)
        RunFrame();
    EXPECT_TRUE(Mostly(Middle(), 2)) << Describe(Middle());

    ASSERT_TRUE(RunUntil([&] { return Activity->CloseControl() != nullptr; }));
    // The close control is already there, yet the end of the video alone must not report a finish.
    EXPECT_EQ(Recorder->Calls(), std::vector<std::string>{"started"}) << "still open until closed";

    Activity->CloseControl()->OnClick.Invoke();
    RunFrame();
    RunFrame();
    EXPECT_EQ(Activity->Layer(), nullptr);
    EXPECT_EQ(Activity->CloseControl(), nullptr);
    EXPECT_TRUE(Near(Middle(), 0, 0, 0)) << "the game shows again: " << Describe(Middle());
    // The finish may still be on its way from a worker, so reading the calls without this wait
    // could miss it.
    Activity->WaitForWorkers();
    EXPECT_EQ(Recorder->Calls(), (std::vector<std::string>{"started", "finished"}));
}

TEST_F(AdActivityStandInTest, ALayerWhoseVideoCannotPlayGoesAwayWithTheFailure)
{
    std::filesystem::path page = Folder.Path / "page.mp4";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Show. The file exists under a video name, which makes decoding fail and not the lookup.
    std::ofstream(page) << "<html><body>not a video</body></html>";
    Show(page);
    ASSERT_NE(Activity->Layer(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Activity->Layer() == nullptr; }));
    RunFrame();
    RunFrame();
    EXPECT_TRUE(Near(Middle(), 0, 0, 0)) << Describe(Middle());
    Activity->WaitForWorkers();
    // A failure gives two calls in this order, the reason and then an unsuccessful finish, and
    // never a start.
    EXPECT_EQ(Recorder->Calls(), (std::vector<std::string>{"failed: Video file cannot be played", "finished(false)"}));
}

} // namespace
