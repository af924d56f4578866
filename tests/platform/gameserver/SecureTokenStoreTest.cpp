/*
 * Checks that login tokens are kept in a file only its owner can read, and that sessions can be
 * rebuilt from a stored token. The store tests first put something awkward at the token file's
 * path, then open the store there, write through it, and examine the file system as well as the
 * value read back. The session test needs no file: it passes token texts straight to Restore.
 */
#include "platform/gameserver/SecureTokenStore.h"
#include "engine/core/error/FormatException.h"
#include "platform/gameserver/GameServerSession.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using Platform::GameServerSession;
using Platform::SecureTokenStore;

namespace
{
// Keeps only the permission bits. A file that cannot be examined gives 0, which cannot be mistaken
// for 0600. stat follows links, so a link shows its target's mode, and the link test has to check
// is_symlink separately.
unsigned ModeOf(const std::filesystem::path& file)
{
    struct stat info
    {
    };
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}
} // namespace

TEST(SecureTokenStoreTest, TheTokenFileIsOwnerOnlyEvenWhenItWasOpenBefore)
{
    TestSupport::TempDataFolder folder;
    std::filesystem::path file = folder.Path / SecureTokenStore::FileName;
    {
        // A single zero byte is enough to make an existing file that the store cannot use, and the
        // permissions let group and others read it.
        std::ofstream(file).put('\0');
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    }
    SecureTokenStore store(file); // not a database: moved aside, and the fresh file is owner-only too
    EXPECT_TRUE(store.SetString("backend.authToken", "secret"));
    EXPECT_EQ(ModeOf(file), 0600u);

    // A second store on the same path has to get the value from the file, which shows that
    // SetString really wrote it.
    SecureTokenStore reopened(file);
    EXPECT_EQ(reopened.GetString("backend.authToken"), "secret");
    EXPECT_TRUE(reopened.DeleteKey("backend.authToken"));
    EXPECT_FALSE(reopened.HasKey("backend.authToken"));
}

TEST(SecureTokenStoreTest, ALinkInPlaceOfTheTokenFileIsReplacedAndItsTargetLeftAlone)
{
    TestSupport::TempDataFolder folder;
    std::filesystem::path elsewhere = folder.Path / "elsewhere.txt";
    std::ofstream(elsewhere) << "someone else's";
    std::filesystem::permissions(elsewhere, std::filesystem::perms(0644));
    std::filesystem::path file = folder.Path / SecureTokenStore::FileName;
    std::filesystem::create_symlink(elsewhere, file);
    // The name with "-journal" added is linked to the same target, so a write through either name
    // would change elsewhere.txt.
    std::filesystem::path journal = file;
    journal += "-journal";
    std::filesystem::create_symlink(elsewhere, journal);
    {
        // The inner scope closes the store before the files are examined, so anything done on
        // closing is covered too.
        SecureTokenStore store(file);
        EXPECT_TRUE(store.SetString("backend.authToken", "secret"));
    }
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ModeOf(file), 0600u);
    // Both mode and content are checked: tightening the permissions through the link would damage
    // the target just as writing through it would.
    EXPECT_EQ(ModeOf(elsewhere), 0644u);
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "someone else's");
    EXPECT_EQ(SecureTokenStore(file).GetString("backend.authToken"), "secret");
}

TEST(GameServerSessionTest, RestoredSessionsReadTheirTokenAndRefuseBrokenOnes)
{
    // {"uid":"u1","usn":"bird","exp":4102444800,"vrs":{"b":"2","a":"1"}}
    const std::string token =
        "e30.eyJ1aWQiOiJ1MSIsInVzbiI6ImJpcmQiLCJleHAiOjQxMDI0NDQ4MDAsInZycyI6eyJiIjoiMiIsImEiOiIxIn19.sig";
    auto session = GameServerSession::Restore(token, "refresh");
    // Stops the test before the pointer is used if nothing was restored.
    ASSERT_TRUE(session);
    EXPECT_EQ(session->UserId(), "u1");
    EXPECT_EQ(session->Username(), "bird");
    EXPECT_FALSE(session->Created());
    EXPECT_FALSE(session->IsExpired());
    // Asked about the exact second of "exp", the session already counts as expired: the limit
    // itself is not part of its lifetime.
    EXPECT_TRUE(session->HasExpired(4102444800.0));
    EXPECT_EQ(session->Vars(), (GameServerSession::Variables{{"b", "2"}, {"a", "1"}}));

    EXPECT_EQ(GameServerSession::Restore("", "refresh"), nullptr);
    // These fail at different stages, from too few dot-separated parts to a middle part with
    // characters that base64 does not use. They throw, so damaged data is told apart from having
    // no session.
    for (const char* broken : {"no-dots", "a.b", "e30.!!!.x", "e30.e30.x"})
        EXPECT_THROW(GameServerSession::Restore(broken, ""), Engine::FormatException) << broken;
}
