/*
 * The tests check how the data folder is chosen, from environment variables or from an explicit
 * path, and how it is created on disk. Choosing and creating are separate steps: constructing a
 * DataPaths touches no folder, and EnsureRoot makes it when asked.
 */
#include "engine/storage/DataPaths.h"

#include "engine/core/Log.h"
#include "engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Engine;
using StorageTestSupport::TempFolder;

namespace
{

struct EnvironmentCase
{
    // A name that is absent here counts as unset, which differs from a name with empty text; the
    // cases cover both.
    std::map<std::string, std::string> Variables;
    std::string Expected;
};

TEST(DataPathsTest, DefaultFolderFollowsTheEnvironment)
{
    const std::vector<EnvironmentCase> cases = {
        {{{"XDG_DATA_HOME", "/xdg/data"}, {"HOME", "/home/pat"}}, "/xdg/data/birdtown"},
        {{{"HOME", "/home/pat"}}, "/home/pat/.local/share/birdtown"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/pat"}}, "/home/pat/.local/share/birdtown"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/pat"}}, "/home/pat/.local/share/birdtown"},
    };
    for (const EnvironmentCase& c : cases)
    {
        // This stands in for the real environment, so the test need not change the process's own
        // variables. As with getenv, an unset name gives a null pointer.
        auto lookup = [&](const char* name) -> const char*
        {
            auto found = c.Variables.find(name);
            return found == c.Variables.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(DataPaths::ResolveDefault(lookup), std::filesystem::path(c.Expected)) << c.Expected;
    }
}

TEST(DataPathsTest, OverrideWinsAndARelativeOneIsFixedAtConstruction)
{
    EXPECT_EQ(DataPaths("/srv/birdtown-data").Root(), std::filesystem::path("/srv/birdtown-data"));
    DataPaths relative("saves/./run1");
    EXPECT_TRUE(relative.Root().is_absolute());
    // Paths compare part by part, so the "." in the middle must be gone from the root for the two
    // to be equal.
    EXPECT_EQ(relative.Root(), (std::filesystem::current_path() / "saves/run1").lexically_normal());
    EXPECT_EQ(relative.File("preferences.db"), relative.Root() / "preferences.db");
}

TEST(DataPathsTest, EnsureRootCreatesAPrivateFolderOnDemand)
{
    TempFolder folder;
    DataPaths paths(folder.Path() / "nested" / "birdtown");
    // Neither "nested" nor the folder below it exists yet, so EnsureRoot has to create two levels.
    EXPECT_FALSE(std::filesystem::exists(paths.Root()));
    EXPECT_TRUE(paths.EnsureRoot());
    EXPECT_TRUE(std::filesystem::is_directory(paths.Root()));
    EXPECT_EQ(std::filesystem::status(paths.Root()).permissions(), std::filesystem::perms::owner_all);
    // Calling it again on an existing folder counts as success.
    EXPECT_TRUE(paths.EnsureRoot());
    EXPECT_TRUE(paths.EnsureFolder("Photos"));
    EXPECT_TRUE(std::filesystem::is_directory(paths.Root() / "Photos"));
}

TEST(DataPathsTest, EnsureRootReportsAFolderThatCannotBeMade)
{
    TempFolder folder;
    // A regular file in the parent's place blocks creation even for root, which a permission
    // setting would not.
    StorageTestSupport::WriteFile(folder.Path() / "file", "x");
    LogCapture log;
    EXPECT_FALSE(DataPaths(folder.Path() / "file" / "birdtown").EnsureRoot());
    EXPECT_TRUE(log.Contains("[DataPaths] Could not create the data folder"));
}

} // namespace
