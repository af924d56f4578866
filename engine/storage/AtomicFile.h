#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a temporary file in the same folder,
// are synced, and replace the target by rename, after which the folder is synced too. Readers see the old or the
// new content, never a mix. Stateless; any thread, though two writers of one path race (the last rename wins).
// I/O failures are returned as false or empty and logged as "[AtomicFile] ..."; nothing here throws for them.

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
    // The target's folder must exist. On failure the old file (if any) is untouched and no temporary is left.
    static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static bool Write(const std::filesystem::path& path, std::string_view text);

    // The whole file, or empty when it cannot be read (a missing file is logged like any other failure).
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
};

} // namespace Engine
