/*
 * Settles on one content folder and explains in `error` why when it cannot. Every folder, named or
 * found, has to pass the same HoldsContent test. A named folder that fails ends the search at once
 * instead of falling through to the next source, so a mistyped name is reported and not hidden by
 * another copy of the content.
 */
#include "ContentLocation.h"

#include "engine/runtime/ContentDirectory.h"

#include <system_error>
#include <vector>

namespace
{
// The installed content relative to the installed program's folder; CMake derives it from the install folders.
constexpr const char* kInstalledContent = BIRDTOWN_INSTALLED_CONTENT;
constexpr const char* kProjectContext = "templates/ProjectContext.json";

bool HoldsContent(const std::filesystem::path& folder)
{
    // With an error_code, a file system error counts as "no content" instead of throwing. The
    // empty path is ruled out first because joined with the file name it would be looked up in the
    // working directory.
    std::error_code ignored;
    return !folder.empty() && std::filesystem::is_regular_file(folder / kProjectContext, ignored);
}

// Where to look when neither the option nor the variable names a folder, in order.
std::vector<std::filesystem::path> Candidates(const std::filesystem::path& program)
{
    std::vector<std::filesystem::path> candidates;
    if (!program.empty())
    {
        std::filesystem::path folder = program.parent_path();
        candidates.push_back(folder / "content");
        // lexically_normal folds ".." by text alone, without reading the disk: "/a/bin/../share"
        // becomes "/a/share".
        candidates.push_back((folder / kInstalledContent).lexically_normal());
    }
    candidates.push_back(Engine::BuiltInContentDirectory());
    return candidates;
}
} // namespace

std::filesystem::path ContentLocation::RunningProgram()
{
    std::error_code failed;
    // Linux keeps a link to the running executable here. An empty result makes Candidates skip
    // both folders that depend on the program's place.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::filesystem::path() : program;
}

std::optional<std::filesystem::path> ContentLocation::Find(const std::string& given, const std::string& environment,
                                                           const std::filesystem::path& program, std::string& error)
{
    auto named = [&](const std::string& folder, const char* source) -> std::optional<std::filesystem::path>
    {
        if (HoldsContent(folder))
            return std::filesystem::path(folder);
        error = std::string(source) + ": '" + folder + "' holds no game content (no " + kProjectContext + ")";
        return std::nullopt;
    };
    if (!given.empty())
        return named(given, "--content-dir");
    if (!environment.empty())
        return named(environment, "BIRDTOWN_CONTENT_DIR");
    std::string looked;
    for (const std::filesystem::path& candidate : Candidates(program))
    {
        if (HoldsContent(candidate))
            return candidate;
        // Builds the list for the message, with a comma before each entry but the first.
        looked += (looked.empty() ? "" : ", ") + candidate.string();
    }
    error = "no game content found (looked in " + looked + "); name its folder with --content-dir DIR";
    return std::nullopt;
}
