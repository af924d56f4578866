/*
 * Picks the root folder for the program's data once, at construction, and creates it or folders
 * below it only when EnsureRoot or EnsureFolder is called.
 */
#include "engine/storage/DataPaths.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <system_error>

namespace Engine
{

namespace
{
constexpr const char* FolderName = "birdtown";

// A folder that already exists is accepted with its permissions unchanged; they are set only on
// the path created here.
bool CreateFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        Log::Error("[DataPaths] Could not create the data folder {}: {}", folder.string(), error.message());
        return false;
    }
    // Preferences hold login tokens, so the folder we create is readable by its owner only.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    return true;
}
} // namespace

DataPaths::DataPaths(const std::filesystem::path& overrideFolder)
{
    if (overrideFolder.empty())
    {
        _root = ResolveDefault();
        return;
    }
    std::error_code error;
    // Made absolute now, so a later change of the current folder does not move the data. If that
    // fails, the path is kept as given.
    _root = std::filesystem::absolute(overrideFolder, error);
    if (error)
        _root = overrideFolder;
    // Works on the text alone, without looking at the disk: "/srv/a/../b" becomes "/srv/b".
    _root = _root.lexically_normal();
}

// Tries XDG_DATA_HOME, then HOME, then the account's home folder, then the current folder. A
// relative XDG_DATA_HOME is ignored, and an empty variable counts as unset.
std::filesystem::path DataPaths::ResolveDefault(const EnvironmentLookup& getEnvironment)
{
    const char* dataHome = getEnvironment("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] != '\0' && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / FolderName;

    const char* home = getEnvironment("HOME");
    if (home == nullptr || home[0] == '\0')
    {
        const passwd* account = getpwuid(getuid());
        home = account != nullptr ? account->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0')
    {
        Log::Warning("[DataPaths] No home folder is known; keeping data under the current folder");
        std::error_code error;
        return std::filesystem::absolute(".birdtown", error);
    }
    return std::filesystem::path(home) / ".local" / "share" / FolderName;
}

bool DataPaths::EnsureRoot() const
{
    return CreateFolder(_root);
}

bool DataPaths::EnsureFolder(const std::filesystem::path& relative) const
{
    return CreateFolder(_root / relative);
}

} // namespace Engine
