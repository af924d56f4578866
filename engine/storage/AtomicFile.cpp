/*
 * Write puts the bytes in a uniquely named temporary beside the target, syncs and closes it,
 * renames it over the target and then syncs the folder. Those steps depend on their order: a
 * rename before the file's own fsync could leave the new name pointing at incomplete data after a
 * power loss. ReadBytes and ReadText share one read loop. ParseTemporaryName takes apart the names
 * CreateTemporary builds, so the two have to change together.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace Engine
{

namespace
{

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

// write may accept only part of the data. Of 100 bytes it might take 60, and the next pass then
// sends the remaining 40 from the advanced pointer. A call interrupted by a signal is repeated; on
// other errors errno is left for the caller.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0)
    {
        ssize_t written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

constexpr std::string_view TemporaryMark = ".tmp-";

// Opens a new temporary next to path; O_EXCL keeps two writers from sharing one (and follows no link planted
// under its name).
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary, mode_t mode)
{
    // Shared by all threads of the process; together with the pid it gives concurrent writers
    // different names.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        // For "save.json", pid 4242 and counter 7 the name is ".save.json.tmp-4242-7". The counter
        // advances on every attempt, so a retry after EEXIST tries a new name.
        temporary = path.parent_path() / fmt::format(".{}{}{}-{}", path.filename().string(), TemporaryMark, ::getpid(),
                                                     counter.fetch_add(1));
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    // Set again so that the caller has a reason to log when all sixteen names were taken.
    errno = EEXIST;
    return -1;
}

bool SyncFolder(const std::filesystem::path& folder)
{
    // A bare file name has an empty parent path, which open would reject, so "." stands in for it.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

template <typename Container> std::optional<Container> ReadWhole(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        Log::Error("[AtomicFile] Could not open {}: {}", path.string(), ErrnoText(errno));
        return std::nullopt;
    }
    Container content;
    struct stat info
    {
    };
    // The size is only a hint for reserve. The loop reads until read returns 0, so a file that
    // grows meanwhile, or reports size 0 although it has content, is still read to its end.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true)
    {
        ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            Log::Error("[AtomicFile] Could not read {}: {}", path.string(), ErrnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        content.insert(content.end(), buffer, buffer + got);
    }
    ::close(fd);
    return content;
}

} // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, Access access)
{
    if (path.filename().empty())
    {
        Log::Error("[AtomicFile] Cannot write to {}: no file name", path.string());
        return false;
    }
    const bool ownerOnly = access == Access::OwnerOnly;
    std::filesystem::path temporary;
    int fd = CreateTemporary(path, temporary, ownerOnly ? 0600 : 0666);
    if (fd < 0)
    {
        Log::Error("[AtomicFile] Could not create a temporary file for {}: {}", path.string(), ErrnoText(errno));
        return false;
    }

    // Names the first step that failed and doubles as the failure flag; it is also the verb in the
    // log line, as in "Could not sync ...".
    const char* failedStep = nullptr;
    int error = 0;
    // The umask may only narrow the mode at creation; this keeps an owner-only file readable by its owner.
    if (ownerOnly && ::fchmod(fd, 0600) != 0)
        failedStep = "restrict";
    else if (!WriteAll(fd, bytes.data(), bytes.size()))
        failedStep = "write";
    else if (::fsync(fd) != 0)
        failedStep = "sync";
    // Saved at once, because the close and unlink that follow may overwrite errno.
    if (failedStep != nullptr)
        error = errno;
    // close can report a delayed write error too.
    if (::close(fd) != 0 && failedStep == nullptr)
    {
        failedStep = "close";
        error = errno;
    }
    // Skipped after any earlier failure, so an incomplete temporary never replaces the target.
    // Both names are in one folder, as rename cannot cross file systems.
    if (failedStep == nullptr && ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        failedStep = "replace";
        error = errno;
    }
    if (failedStep != nullptr)
    {
        ::unlink(temporary.c_str());
        Log::Error("[AtomicFile] Could not {} {}: {}", failedStep, path.string(), ErrnoText(error));
        return false;
    }
    // The rename is durable only once the folder entry is on disk.
    if (!SyncFolder(path.parent_path()))
    {
        Log::Error("[AtomicFile] Wrote {} but could not sync its folder: {}", path.string(), ErrnoText(errno));
        return false;
    }
    return true;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view text, Access access)
{
    return Write(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                 access);
}

std::optional<AtomicFile::Temporary> AtomicFile::ParseTemporaryName(std::string_view fileName)
{
    // Searches from the end because the target's own name may contain the mark. A position below 2
    // would leave no target name between the leading dot and the mark.
    size_t mark = fileName.rfind(TemporaryMark);
    if (fileName.size() < 2 || fileName.front() != '.' || mark == std::string_view::npos || mark < 2)
        return std::nullopt;
    std::string_view numbers = fileName.substr(mark + TemporaryMark.size());
    size_t dash = numbers.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    long writer = 0;
    unsigned counter = 0;
    const char* pidEnd = numbers.data() + dash;
    const char* end = numbers.data() + numbers.size();
    auto [parsedPid, pidError] = std::from_chars(numbers.data(), pidEnd, writer);
    auto [parsedCounter, counterError] = std::from_chars(pidEnd + 1, end, counter);
    // Both numbers must fill their part completely: "42x-7" and "42-7.bak" are refused, as are
    // numbers too large for their type.
    if (pidError != std::errc() || parsedPid != pidEnd || writer <= 0 || counterError != std::errc() ||
        parsedCounter != end)
        return std::nullopt;
    // In ".save.json.tmp-4242-7" the mark is at 10, so nine characters from position 1 give
    // "save.json", with writer 4242.
    return Temporary{std::string(fileName.substr(1, mark - 1)), writer};
}

std::optional<std::vector<std::uint8_t>> AtomicFile::ReadBytes(const std::filesystem::path& path)
{
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> AtomicFile::ReadText(const std::filesystem::path& path)
{
    return ReadWhole<std::string>(path);
}

} // namespace Engine
