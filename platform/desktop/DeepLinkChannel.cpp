/*
 * Carries one link per connection over a Unix stream socket. HandOver connects, writes the raw
 * bytes of the address and shuts down its writing side; that end of stream is the only message
 * boundary, and a one-byte answer comes back. On the listening side Listen makes the socket file,
 * the constructor adds Poll to the frame loop, and Poll accepts connections, lets Read gather
 * bytes into _senders over as many frames as needed, and passes finished links to Activate.
 * IsAcceptableUrl is applied at both ends, so the listener does not depend on what the sender
 * checked.
 */
#include "platform/desktop/DeepLinkChannel.h"

#include "platform/android/DeviceFacts.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform
{

namespace
{

// The whole answer is this one byte. Read sends it and HandOver compares it, so both ends must
// agree on the value.
constexpr char Taken = '1';
constexpr char Refused = '0';
constexpr int PollOrder = 940000;
// The running game answers from its frame loop, so a long frame (loading a scene) holds the answer back.
constexpr int HandOverTimeoutMilliseconds = 20000;
// Used twice: as the number of connections Poll keeps open at once, and as the kernel's backlog
// for those not yet accepted.
constexpr size_t MaxWaitingSenders = 8;

// Fails when the path and its terminating zero do not fit sun_path. On Linux that is 108 bytes: a
// path of 107 characters is taken, one of 108 is refused rather than cut to a different file name.
bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address, std::string& error)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof(address.sun_path))
    {
        error = "the data folder's path is too long for the link socket: " + text;
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// Asks the kernel who is at the other end, so the answer does not rest on anything the peer sends.
// A failed query counts as another user.
bool PeerIsThisUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
           peer.uid == ::geteuid();
}

// Connects to the listener at `path`; -1 with errno set when nobody takes the connection.
int Connect(const sockaddr_un& address)
{
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        // close may overwrite errno, and HandOver tells "nobody listens" from a real failure by
        // it.
        int error = errno;
        ::close(socket);
        errno = error;
        return -1;
    }
    return socket;
}

// A stream socket may take only part of the text, so the loop goes on from what was sent. False
// leaves errno for the caller's message.
bool SendAll(int socket, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size())
    {
        // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE and by
        // default end the process; with it the call fails with EPIPE.
        ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::filesystem::path DeepLinkChannel::SocketPath(const std::filesystem::path& dataRoot)
{
    return dataRoot / SocketName;
}

bool DeepLinkChannel::IsAcceptableUrl(const std::string& url)
{
    if (url.empty() || url.size() > MaxUrlBytes)
        return false;
    // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative,
    // compare below the blank and be refused. A blank itself is accepted here.
    for (unsigned char c : url)
        if (c < ' ' || c == 0x7f)
            return false;
    return true;
}

DeepLinkChannel::HandOverResult DeepLinkChannel::HandOver(const std::filesystem::path& socketPath,
                                                          const std::string& url, std::string& error)
{
    if (!IsAcceptableUrl(url))
    {
        error = "the link is empty, too long or holds control characters";
        return HandOverResult::Failed;
    }
    sockaddr_un address{};
    if (!MakeAddress(socketPath, address, error))
        return HandOverResult::NoRunningInstance; // nobody can listen there either
    int socket = Connect(address);
    if (socket < 0)
    {
        // ENOENT means there is no socket file, ECONNREFUSED that a file is there but no process
        // listens on it. Other errors are failures, since a game may well be running.
        if (errno == ENOENT || errno == ECONNREFUSED)
            return HandOverResult::NoRunningInstance;
        error = std::string("cannot reach the running game: ") + std::strerror(errno);
        return HandOverResult::Failed;
    }
    // Stays Failed unless the last branch is reached, so each earlier branch only has to fill in
    // `error`. All of them run on to the close below.
    HandOverResult result = HandOverResult::Failed;
    if (!PeerIsThisUser(socket))
        error = "the link socket belongs to another user";
    else if (!SendAll(socket, url) || ::shutdown(socket, SHUT_WR) != 0)
        error = std::string("the link could not be sent: ") + std::strerror(errno);
    else
    {
        pollfd wait{socket, POLLIN, 0};
        int ready = 0;
        // Only a wait interrupted by a signal is repeated. The loop leaves 0 in `ready` on a
        // timeout and a negative value on another error.
        while ((ready = ::poll(&wait, 1, HandOverTimeoutMilliseconds)) < 0 && errno == EINTR)
        {
        }
        char answer = 0;
        if (ready <= 0)
            error = "the running game did not answer";
        else if (::recv(socket, &answer, 1, 0) != 1)
            error = "the running game closed the connection without taking the link";
        else if (answer != Taken)
            error = "the running game refused the link";
        else
            result = HandOverResult::Delivered;
    }
    ::close(socket);
    return result;
}

DeepLinkChannel* DeepLinkChannel::Listen(Engine::Runtime& runtime)
{
    if (auto* existing = runtime.GetSubsystem<DeepLinkChannel>())
        return existing;
    if (!runtime.Data().EnsureRoot())
        return nullptr;
    std::filesystem::path path = SocketPath(runtime.Data().Root());
    sockaddr_un address{};
    std::string error;
    if (!MakeAddress(path, address, error))
    {
        Engine::Log::Warning("[DeepLinkChannel] Links from a second start are not taken: {}", error);
        return nullptr;
    }
    struct stat existing
    {
    };
    // lstat looks at the entry itself, so a symbolic link does not pass as a socket even when it
    // points to one.
    if (::lstat(path.c_str(), &existing) == 0)
    {
        // Anything but a socket is left alone, because the path is unlinked further down.
        if (!S_ISSOCK(existing.st_mode))
        {
            Engine::Log::Warning("[DeepLinkChannel] {} is not a socket; links from a second start are not taken",
                                 path.string());
            return nullptr;
        }
        // Connecting is the test for a live listener, as a socket file outlasts its process. The
        // probe closes without sending, which the other game reads as an empty message and drops
        // without a warning.
        int other = Connect(address);
        if (other >= 0)
        {
            ::close(other);
            Engine::Log::Warning("[DeepLinkChannel] Another game listens on this data folder; it takes the links");
            return nullptr;
        }
        // Left by a game that ended without removing it.
        ::unlink(path.c_str());
    }
    // Non-blocking, so that accept4 in Poll returns at once when nobody waits.
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The order matters: bind creates the file, chmod narrows it to its owner, and only then does
    // listen let connections in. Until listen succeeds, a connect is refused.
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(listener, static_cast<int>(MaxWaitingSenders)) != 0)
    {
        // Kept before close, which may change errno and with it the logged reason.
        int code = errno;
        if (listener >= 0)
            ::close(listener);
        Engine::Log::Warning("[DeepLinkChannel] The link socket cannot be made: {}", std::strerror(code));
        return nullptr;
    }
    return &runtime.AddSubsystem(std::make_unique<DeepLinkChannel>(runtime, listener, path));
}

// Takes over `listener`, which the destructor closes. The inode is noted while the file is the one
// Listen has just bound; it stays 0 when stat fails.
DeepLinkChannel::DeepLinkChannel(Engine::Runtime& runtime, int listener, std::filesystem::path socketPath)
    : _runtime(runtime), _listener(listener), _socketPath(std::move(socketPath))
{
    struct stat made
    {
    };
    if (::stat(_socketPath.c_str(), &made) == 0)
        _inode = made.st_ino;
    _pollStep = _runtime.Loop().AddStep(
        Engine::FrameStage::Input, PollOrder, [this] { Poll(); }, "Platform.DeepLinkChannel");
}

DeepLinkChannel::~DeepLinkChannel()
{
    // Removed first, since the step calls Poll on this object and must not run once its sockets
    // are closed. Senders still waiting get no answer, which HandOver reports as a closed
    // connection.
    _runtime.Loop().RemoveStep(_pollStep);
    for (Sender& sender : _senders)
        ::close(sender.Socket);
    if (_listener >= 0)
        ::close(_listener);
    struct stat now
    {
    };
    // The path may by now name another game's socket, so it is removed only while it still has the
    // inode noted at the start.
    if (::lstat(_socketPath.c_str(), &now) == 0 && now.st_ino == _inode)
        ::unlink(_socketPath.c_str());
}

void DeepLinkChannel::Poll()
{
    // At the cap, further connections wait in the kernel's backlog until a later frame has freed a
    // place.
    while (_senders.size() < MaxWaitingSenders)
    {
        // The flags are given again because on Linux an accepted socket does not inherit them from
        // the listener. A blocking one would stall the frame in Read.
        int socket = ::accept4(_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0)
            break; // EAGAIN: nobody else is waiting
        if (!PeerIsThisUser(socket))
        {
            Engine::Log::Warning("[DeepLinkChannel] A link from another user is refused");
            ::close(socket);
            continue;
        }
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(SenderTimeoutSeconds));
        _senders.push_back({socket, {}, deadline});
    }
    // Links are collected first and activated after the loop, so handlers run when _senders is no
    // longer being walked and the senders have been closed.
    std::vector<std::string> taken;
    for (size_t i = 0; i < _senders.size();)
    {
        Sender& sender = _senders[i];
        bool done = Read(sender);
        // Checked after Read, so a sender whose last bytes have arrived is served even past its
        // deadline. Received is empty after an error or an overlong link, which keeps those out of
        // `taken`.
        if (!done && std::chrono::steady_clock::now() > sender.Deadline)
        {
            Engine::Log::Warning("[DeepLinkChannel] A second start did not finish sending its link");
            done = true;
        }
        else if (done && !sender.Received.empty() && IsAcceptableUrl(sender.Received))
            taken.push_back(sender.Received);
        if (!done)
        {
            ++i;
            continue;
        }
        ::close(sender.Socket);
        // The next sender moves into place i, so i is not advanced here.
        _senders.erase(_senders.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const std::string& url : taken)
        Activate(url);
}

// Reads until the sender ends its stream, an error occurs or nothing more has arrived; in the last
// case it returns false and goes on next frame with Received kept.
bool DeepLinkChannel::Read(Sender& sender)
{
    char buffer[2048];
    while (true)
    {
        ssize_t n = ::recv(sender.Socket, buffer, sizeof(buffer), 0);
        if (n > 0)
        {
            sender.Received.append(buffer, static_cast<size_t>(n));
            // Checked after each piece, so Received never grows beyond 8192 + 2048 = 10240 bytes.
            // Exactly 8192 bytes are still within the limit.
            if (sender.Received.size() > MaxUrlBytes)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        if (n < 0)
        {
            sender.Received.clear();
            return true;
        }
        // The sender finished: answer whether the link was taken.
        char answer = IsAcceptableUrl(sender.Received) ? Taken : Refused;
        if (answer == Refused && !sender.Received.empty())
            Engine::Log::Warning("[DeepLinkChannel] A link that is empty or holds control characters is refused");
        ::send(sender.Socket, &answer, 1, MSG_NOSIGNAL);
        return true;
    }
    Engine::Log::Warning("[DeepLinkChannel] A link longer than {} bytes is refused", MaxUrlBytes);
    char answer = Refused;
    ::send(sender.Socket, &answer, 1, MSG_NOSIGNAL);
    sender.Received.clear();
    return true;
}

void DeepLinkChannel::Activate(const std::string& url)
{
    Engine::Log::Info("[DeepLinkChannel] A second start handed over a link");
    DeviceFacts& facts = DeviceFacts::Ensure(_runtime);
    // Set before the event, so a handler that reads LaunchUrl sees the new link. With two links in
    // one frame each raises the event, and the later one stays in LaunchUrl.
    facts.LaunchUrl = url;
    // A handler's exception is logged here and does not reach the frame loop or stop the links
    // that follow.
    try
    {
        facts.DeepLinkActivated.Invoke(url);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[DeepLinkChannel] A deep-link handler failed: {}", error.what());
    }
}

} // namespace Platform
