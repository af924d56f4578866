/*
 * Checks an address, finds the program to run and starts it as a detached process. Open goes
 * through IsOpenable first, then uses the given program or the one FindOnPath finds. It forks
 * twice: the first child only forks again and exits, which lets the parent collect it at once,
 * while the second becomes the opener.
 */
#include "platform/desktop/SystemUrlOpener.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Platform
{

namespace
{

// Walks the folders of PATH in order and returns the first executable match, or an empty path. For
// "/usr/bin::bin:/opt" it tries /usr/bin, skips the empty entry and the relative "bin", then tries
// /opt.
std::filesystem::path FindOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t begin = 0;
    while (begin <= folders.size())
    {
        size_t end = folders.find(':', begin);
        std::string folder = folders.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        // An empty or relative entry would run whatever sits in the current folder.
        if (!folder.empty() && folder.front() == '/')
        {
            std::filesystem::path candidate = std::filesystem::path(folder) / name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    return {};
}

} // namespace

SystemUrlOpener::SystemUrlOpener(std::filesystem::path program) : _program(std::move(program)) {}

bool SystemUrlOpener::IsOpenable(const std::string& url)
{
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0)
        return false;
    // A backslash is refused because browsers read it as a slash, which would end the host at a
    // different place than the split below.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f || c == '\\')
            return false;
    std::string rest = url.substr(scheme.size());
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string host = authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    host = host.substr(0, host.find(':'));
    return !host.empty();
}

bool SystemUrlOpener::Open(const std::string& url)
{
    if (!IsOpenable(url))
    {
        Engine::Log::Warning("[SystemUrlOpener] Only https addresses with a host are opened");
        return false;
    }
    std::filesystem::path program = _program.empty() ? FindOnPath("xdg-open") : _program;
    if (program.empty())
    {
        Engine::Log::Warning("[SystemUrlOpener] No xdg-open on PATH: the address is not opened");
        return false;
    }
    // Everything the children need is made before fork: after it only async-signal-safe calls.
    std::string programText = program.string();
    // execv wants pointers to writable text but does not change it. They point into programText
    // and url, which both outlive the fork.
    std::vector<char*> argv = {programText.data(), const_cast<char*>(url.c_str()), nullptr};
    int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_t child = ::fork();
    if (child < 0)
    {
        int error = errno;
        if (devNull >= 0)
            ::close(devNull);
        Engine::Log::Warning("[SystemUrlOpener] fork failed: {}", std::strerror(error));
        return false;
    }
    if (child == 0)
    {
        ::setsid();
        // The parent waits only for the first child. The second loses its parent when that one
        // exits and is adopted by the system, so it leaves no zombie to this process.
        pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        // The copies made by dup2 do not carry the close-on-exec flag, so they stay open in the
        // opener while devNull itself is closed.
        if (devNull >= 0)
        {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (devNull >= 0)
        ::close(devNull);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // The status is the first child's: it exits with 1 when the second fork failed. What execv
    // does later is not reported here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        Engine::Log::Warning("[SystemUrlOpener] The opener could not be started");
        return false;
    }
    return true;
}

} // namespace Platform
