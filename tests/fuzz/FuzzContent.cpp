/*
 * Gives the fuzzers a content root on disk: a fresh temporary folder with links to the built-in
 * content, so inputs can refer to real assets, and a "fuzz" folder for the inputs. Get builds it
 * on first use, and a failed step there or in Write aborts the process.
 */
#include "FuzzContent.h"

#include "engine/runtime/ContentDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Fuzz
{

namespace
{
[[noreturn]] void Die(const std::string& message)
{
    std::fprintf(stderr, "[FuzzContent] %s\n", message.c_str());
    std::abort();
}
} // namespace

FuzzContent& FuzzContent::Get()
{
    static FuzzContent content;
    return content;
}

FuzzContent::FuzzContent()
{
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "birdtown-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        Die("cannot make a folder from " + pattern);
    // mkdtemp has replaced the X characters in place, so the pattern now holds the real folder
    // name.
    _root = pattern;
    for (const auto& entry : std::filesystem::directory_iterator(Engine::BuiltInContentDirectory(), ec))
    {
        std::filesystem::create_symlink(entry.path(), _root / entry.path().filename(), ec);
        if (ec)
            Die("cannot link " + entry.path().string() + ": " + ec.message());
    }
    // A folder that cannot be opened gives an empty loop, so its error shows up only here.
    if (ec)
        Die("cannot list " + Engine::BuiltInContentDirectory() + ": " + ec.message());
    std::filesystem::create_directory(_root / "fuzz", ec);
    if (ec)
        Die("cannot make " + (_root / "fuzz").string() + ": " + ec.message());
    std::atexit(
        []
        {
            std::error_code ignored;
            std::filesystem::remove_all(Get()._root, ignored);
        });
}

std::string FuzzContent::Write(std::string_view name, const uint8_t* data, size_t size, std::string_view extension)
{
    std::filesystem::path file = _root / "fuzz" / (std::string(name) + std::string(extension));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closed before the check, so that a failure to flush buffered bytes is seen too.
    out.close();
    if (!out)
        Die("cannot write " + file.string());
    // Relative to the root and without the extension: "Clip" gives "fuzz/Clip".
    return "fuzz/" + std::string(name);
}

} // namespace Fuzz
