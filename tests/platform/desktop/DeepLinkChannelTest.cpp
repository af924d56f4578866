/*
 * Passes deep links from a second start to the running game over a Unix socket found through the
 * data folder. The game side listens on its runtime and takes links while frames run, so a sender
 * has to work on another thread. A delivered link sets the launch URL and then raises the
 * activation. The tests also cover refused links, a second listener and a socket file left behind.
 */
#include "platform/desktop/DeepLinkChannel.h"

#include "platform/android/DeviceFacts.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

using Platform::DeepLinkChannel;
using HandOverResult = DeepLinkChannel::HandOverResult;

class DeepLinkChannelTest : public TestSupport::RuntimeFixture
{
protected:
    // The path follows from the data folder alone, so two runtimes over the same folder meet at
    // the same socket.
    std::filesystem::path Socket() const { return DeepLinkChannel::SocketPath(DataFolder.Path); }

    // A second start hands the link over on its own thread while this one runs frames, as the running
    // game's main thread would.
    HandOverResult HandOverWhileRunning(const std::string& url, std::string& error)
    {
        // The path is computed on this thread and captured by value. The link and the error text
        // are captured by reference, which works because the function does not return before the
        // task has finished.
        std::future<HandOverResult> result = std::async(std::launch::async, [&, path = Socket()]
                                                        { return DeepLinkChannel::HandOver(path, url, error); });
        // Waiting without running frames would stall, as the listener takes the link during a
        // frame.
        while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            Frame();
        return result.get();
    }
};

TEST_F(DeepLinkChannelTest, ASecondStartHandsItsLinkToTheRunningGameWhichRaisesTheActivation)
{
    std::string error;
    EXPECT_EQ(DeepLinkChannel::HandOver(Socket(), "birdtown://nest", error), HandOverResult::NoRunningInstance);

    ASSERT_NE(DeepLinkChannel::Listen(Runtime), nullptr);
    Platform::DeviceFacts& facts = Platform::DeviceFacts::Ensure(Runtime);
    std::vector<std::string> activated;
    auto connection = facts.DeepLinkActivated.Subscribe(
        [&](const std::string& url)
        {
            EXPECT_EQ(facts.LaunchUrl, url) << "the launch URL is set before the activation";
            activated.push_back(url);
        });

    // Carries query and shell characters on purpose: the link must arrive exactly as it was sent.
    const std::string first = "birdtown://nest/7?from=mail&x=$(id)";
    EXPECT_EQ(HandOverWhileRunning(first, error), HandOverResult::Delivered) << error;
    EXPECT_EQ(HandOverWhileRunning("birdtown://park", error), HandOverResult::Delivered) << error;
    EXPECT_EQ(activated, (std::vector<std::string>{first, "birdtown://park"}));
    // The launch URL follows the latest link and does not keep the first.
    EXPECT_EQ(facts.LaunchUrl, "birdtown://park");
}

TEST_F(DeepLinkChannelTest, LinksTooLongOrWithControlCharactersAreRefusedAtBothEnds)
{
    ASSERT_NE(DeepLinkChannel::Listen(Runtime), nullptr);
    std::vector<std::string> activated;
    auto connection = Platform::DeviceFacts::Ensure(Runtime).DeepLinkActivated.Subscribe([&](const std::string& url)
                                                                                         { activated.push_back(url); });
    std::string error;
    // Three bad links: an empty one, one with a line break, and one a single byte over the limit.
    for (const std::string& bad :
         {std::string(), std::string("birdtown://a\nb"), std::string(DeepLinkChannel::MaxUrlBytes + 1, 'a')})
        EXPECT_EQ(DeepLinkChannel::HandOver(Socket(), bad, error), HandOverResult::Failed);

    // A sender that ignores the limit is cut off by the running game.
    int raw = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most size - 1 bytes are copied, so the path stays
    // terminated.
    std::strncpy(address.sun_path, Socket().c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::connect(raw, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    std::string flood(DeepLinkChannel::MaxUrlBytes * 2, 'a');
    // A blocking send can fill the socket buffer and wait for the reader, which needs frames from
    // this thread. MSG_NOSIGNAL turns a connection closed early into an error instead of a signal
    // that would end the process.
    std::future<ssize_t> sent =
        std::async(std::launch::async, [&] { return ::send(raw, flood.data(), flood.size(), MSG_NOSIGNAL); });
    char answer = 0;
    ssize_t got = -1;
    for (int frame = 0; frame < 1000 && got < 0; ++frame)
    {
        Frame();
        // Gives -1 while no answer is there, which keeps the loop going. A connection closed
        // without an answer gives 0, which ends the loop and fails the check below.
        got = ::recv(raw, &answer, 1, MSG_DONTWAIT);
    }
    // The descriptor must stay open until the sending thread is done with it.
    sent.wait();
    ::close(raw);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(answer, '0');
    EXPECT_TRUE(activated.empty());
}

TEST_F(DeepLinkChannelTest, OneGameListensPerDataFolderAndAStaleSocketIsReplaced)
{
    {
        ASSERT_NE(DeepLinkChannel::Listen(Runtime), nullptr);
        // Shares the folder and so the socket path. It is destroyed at the end of this block, so
        // the check after it also covers the second game's shutdown.
        Engine::Runtime other(TestSupport::TestRuntimeOptions(DataFolder), &Clock);
        EXPECT_EQ(DeepLinkChannel::Listen(other), nullptr) << "the first game keeps taking the links";
    }
    EXPECT_TRUE(std::filesystem::exists(Socket())) << "the second game left the first one's socket alone";

    // A game that crashed leaves its socket file behind; nobody answers on it.
    Runtime.Shutdown();
    EXPECT_FALSE(std::filesystem::exists(Socket())) << "a game that ends removes its socket";
    int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Socket().c_str(), sizeof(address.sun_path) - 1);
    // Binding creates the socket file and closing the descriptor does not remove it. As nobody
    // ever listened on it, a connection attempt is refused.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);
    std::string error;
    EXPECT_EQ(DeepLinkChannel::HandOver(Socket(), "birdtown://nest", error), HandOverResult::NoRunningInstance);
    Engine::Runtime next(TestSupport::TestRuntimeOptions(DataFolder), &Clock);
    // Binding to a path that already exists fails, so Listen succeeds here only if it clears the
    // stale file first.
    EXPECT_NE(DeepLinkChannel::Listen(next), nullptr);
}

} // namespace
