#pragma once
// Whole-file writes that never leave a half-written file: temporary file in the same folder, fsync, rename over
// the target, fsync of the folder; readers see the old or the new content whole. Stateless, any thread (two
// writers of one path race; the last rename wins). I/O failures come back as false or empty, logged as
// "[AtomicFile] ...", and are never thrown.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AtomicFile
{
public:
    // Who may read the written file: Shared as the process's umask allows (0666 masked), OwnerOnly 0600 whatever
    // the umask, for files other users of the machine must not read.
    enum class Access
    {
        Shared,
        OwnerOnly,
    };

    // A temporary of Write: the file it was for and the process that wrote it.
    struct Temporary
    {
        std::string Target;
        long Writer = 0;
    };

    // The target's folder must exist. On failure the old file (if any) is untouched and no temporary is left.
    static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      Access access = Access::Shared);
    static bool Write(const std::filesystem::path& path, std::string_view text, Access access = Access::Shared);

    // What a file name beside a target says when it is one of Write's temporaries (".<name>.tmp-<pid>-<n>"),
    // so a start-up sweep can tell a killed write's leftover from a running writer's file; none otherwise.
    static std::optional<Temporary> ParseTemporaryName(std::string_view fileName);

    // The whole file, or empty when it cannot be read (a missing file is logged like any other failure).
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
};

} // namespace Engine
