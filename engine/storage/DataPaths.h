#pragma once
// The game's persistent data folder: "$XDG_DATA_HOME/birdtown", else "$HOME/.local/share/birdtown", or the folder
// given to the app with --data-dir. The app makes one and hands it to the stores (the container binds it);
// nothing else keeps a global copy. Immutable after construction, so any thread may read it.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>

namespace Engine
{

class DataPaths
{
public:
    using EnvironmentLookup = std::function<const char*(const char* name)>;

    // overrideFolder wins when not empty (a relative one is taken from the current folder now, so a later change
    // of working folder does not move the data).
    explicit DataPaths(const std::filesystem::path& overrideFolder = {});

    // The default folder from the environment. XDG_DATA_HOME counts only when it is an absolute path; without
    // HOME the account's home folder from the user database is used.
    static std::filesystem::path ResolveDefault(const EnvironmentLookup& getEnvironment = &std::getenv);

    const std::filesystem::path& Root() const { return _root; }
    // Root()/name; the folder is not created by this.
    std::filesystem::path File(std::string_view name) const { return _root / name; }

    // Creates Root() (and its parents) when missing; a folder made here is private to the user. False with a
    // log line when it cannot be made.
    bool EnsureRoot() const;
    // Creates Root()/relative the same way, for features that keep files in a folder of their own.
    bool EnsureFolder(const std::filesystem::path& relative) const;

private:
    std::filesystem::path _root;
};

} // namespace Engine
