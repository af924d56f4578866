/*
 * Sends accepted and refused links through the store launcher and records both callbacks as
 * strings in one list. A refused link is answered at once, while an accepted one is answered
 * through a worker and the main thread. Tests with accepted links therefore wait for the workers
 * and then run a frame before they read the answers.
 */
#include "AdNetwork/Core/NativeStore/UAStoreLauncher.h"
#include "engine/core/Log.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/StoreLauncherStandIn.h"
#include "support/RecordingUrlOpener.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace
{

using Zandori::AdService::Core::NativeStore::UAStoreLauncher;

class UAStoreLauncherTest : public TestSupport::RuntimeFixture
{
protected:
    std::vector<std::string> Answers;
    void Open(const std::string& url)
    {
        UAStoreLauncher::OpenLink(
            Runtime, url, [this](const std::string& id) { Answers.push_back("ok " + id); },
            [this](const std::string& reason) { Answers.push_back("failed " + reason); });
    }
};

TEST_F(UAStoreLauncherTest, OnlyStoreLinksReachTheLauncherAndAnswersArriveOnTheMainThread)
{
    auto& launcher = Platform::StoreLauncherStandIn::Install(Runtime);
    for (std::string refused : {"", "https://evil.example/details?id=x", "javascript:alert(1)",
                                "https://play.google.com@evil.example/x", "file:///etc/passwd", "intent://x"})
        Open(refused);
    // The empty link goes first and has a message of its own; the other five share the second
    // message.
    EXPECT_EQ(Answers.front(), "failed URL is null or empty");
    EXPECT_EQ(std::count(Answers.begin(), Answers.end(), "failed URL is not a store link"), 5);
    EXPECT_TRUE(launcher.Opened().empty());

    Answers.clear();
    Open("market://details?id=com.birdtown.other");
    Open("https://play.google.com/store/apps/details?id=com.b&hl=de");
    EXPECT_TRUE(Answers.empty()) << "answers wait for the main thread";
    launcher.WaitForWorkers();
    Frame();
    // Sorting keeps the check independent of which worker answers first.
    std::sort(Answers.begin(), Answers.end());
    EXPECT_EQ(Answers, (std::vector<std::string>{"ok com.b", "ok com.birdtown.other"}));
}

TEST_F(UAStoreLauncherTest, AMissingLauncherIsABridgeErrorAndNoCallbacksAreFine)
{
    Engine::LogCapture log;
    Open("market://details?id=x");
    ASSERT_EQ(Answers.size(), 1u);
    EXPECT_TRUE(log.Contains("[UAStoreLauncher] Bridge error: "));
    // "failed " is seven characters long, so cutting them off and putting the prefix back proves
    // that the failure callback ran, whatever reason follows.
    EXPECT_EQ("failed " + std::string(Answers[0].substr(7)), Answers[0]);
    // The empty link takes the refusal path, which must cope with having no callback to tell.
    EXPECT_NO_THROW(UAStoreLauncher::OpenLink(Runtime, "", {}, {}));
}

TEST_F(UAStoreLauncherTest, HttpsStoreLinksOpenWithTheSystemsOneUrlOpener)
{
    auto opener = std::make_shared<TestSupport::RecordingUrlOpener>();
    Platform::AndroidBridge::Ensure(Runtime).SetUrlOpener(opener);
    auto& launcher = Platform::StoreLauncherStandIn::Install(Runtime);
    Open("market://details?id=com.birdtown.other");
    Open("https://play.google.com/store/apps/details?id=com.b");
    launcher.WaitForWorkers();
    Frame();
    EXPECT_EQ(opener->Opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.b"}))
        << "a market link has no opener on a desktop";
    // Both links are answered, although only the https one reached the opener.
    EXPECT_EQ(Answers.size(), 2u);
}

} // namespace
