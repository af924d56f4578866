#pragma once
// Hands a deep link from a second start of the game to the one already running: the running game
// listens on a Unix domain socket in its data folder, a second start given --deeplink connects,
// sends the address and exits once the running game has taken it. Both ends check that the other
// is the same user. The listener is polled in the frame's input stage and never blocks a frame;
// a link it takes becomes DeviceFacts::LaunchUrl and raises DeviceFacts::DeepLinkActivated.
// One per runtime (Listen); main thread. HandOver is for the second start, before any runtime.

#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Runtime.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform
{

class DeepLinkChannel : public Engine::IRuntimeSubsystem
{
public:
    static constexpr const char* SocketName = "deeplink.sock";
    static constexpr size_t MaxUrlBytes = 8192;
    // A sender that has not finished within this many seconds is dropped.
    static constexpr double SenderTimeoutSeconds = 5.0;

    enum class HandOverResult
    {
        Delivered,
        // Nobody listens on the folder: this start becomes the running game.
        NoRunningInstance,
        Failed,
    };

    static std::filesystem::path SocketPath(const std::filesystem::path& dataRoot);
    // Not empty, at most MaxUrlBytes, no control characters.
    static bool IsAcceptableUrl(const std::string& url);

    // Sends `url` to the game listening at `socketPath` and waits (a few seconds at most) for it to
    // take the link. `error` says why on Failed.
    static HandOverResult HandOver(const std::filesystem::path& socketPath, const std::string& url, std::string& error);

    // Starts listening in the runtime's data folder; null with a log line when another game already
    // listens there or the socket cannot be made.
    static DeepLinkChannel* Listen(Engine::Runtime& runtime);

    DeepLinkChannel(Engine::Runtime& runtime, int listener, std::filesystem::path socketPath);
    ~DeepLinkChannel() override;
    DeepLinkChannel(const DeepLinkChannel&) = delete;
    DeepLinkChannel& operator=(const DeepLinkChannel&) = delete;

    // Accepts and reads what has arrived, without waiting; the frame loop calls it.
    void Poll();

private:
    struct Sender
    {
        int Socket = -1;
        std::string Received;
        std::chrono::steady_clock::time_point Deadline;
    };

    // True when the sender is done (finished, refused or failed) and can be closed.
    bool Read(Sender& sender);
    void Activate(const std::string& url);

    Engine::Runtime& _runtime;
    int _listener = -1;
    std::filesystem::path _socketPath;
    // The socket file's inode, so a stale path taken over by another game is not removed on exit.
    unsigned long _inode = 0;
    std::vector<Sender> _senders;
    Engine::FrameStepHandle _pollStep;
};

} // namespace Platform
