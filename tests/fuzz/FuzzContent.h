#pragma once
// A content folder for one fuzzing process: every entry of the real content folder linked in, plus a "fuzz"
// folder each input is written into, so loaders read the input by asset path exactly as they read authored files
// (and templates, materials or records it names resolve to the real ones). Removed at normal exit.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Fuzz
{

class FuzzContent
{
public:
    // Made on first use; aborts when the temporary folder cannot be set up.
    static FuzzContent& Get();

    const std::filesystem::path& Root() const { return _root; }
    // Writes the bytes to fuzz/<name><extension> and returns the asset path "fuzz/<name>".
    std::string Write(std::string_view name, const uint8_t* data, size_t size, std::string_view extension = ".json");

private:
    FuzzContent();

    std::filesystem::path _root;
};

} // namespace Fuzz
