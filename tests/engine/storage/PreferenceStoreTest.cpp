/*
 * These tests exercise a key-value store kept in an SQLite file, mostly by writing with one
 * PreferenceStore and reading with another on the same path. They first fix the ordinary contract:
 * values are on disk as soon as a setter returns, types are not converted, and keys are taken
 * literally. The rest deals with trouble at the file. A damaged file is moved aside and replaced
 * by a fresh one, whereas a file that is merely locked or read-only is read and left in place,
 * with new values held in memory. Most of these tests also check the log, since it is where the
 * user learns which of the two happened.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

using namespace Engine;
using StorageTestSupport::TempFolder;

namespace
{

class PreferenceStoreTest : public ::testing::Test
{
protected:
    std::filesystem::path DbFile() const { return _folder.Path() / PreferenceStore::FileName; }

    // SQLite's companion files are moved along with the database and share its prefix. They are
    // left out so that the length of the list is the number of databases set aside.
    std::vector<std::string> CorruptCopies() const
    {
        std::vector<std::string> names;
        for (const std::string& name : _folder.FileNames())
            if (name.starts_with("preferences.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm") &&
                !name.ends_with("-journal"))
                names.push_back(name);
        return names;
    }

    TempFolder _folder;
    // Members are initialised in the order they are declared, so this must stay below _folder,
    // whose path it uses.
    DataPaths _paths{_folder.Path()};
};

TEST_F(PreferenceStoreTest, ValuesReadBackInASecondStoreAndAfterReopening)
{
    {
        PreferenceStore first(_paths);
        EXPECT_TRUE(first.IsPersistent());
        EXPECT_TRUE(first.SetInt("backend.providerAuth", 1));
        EXPECT_TRUE(first.SetFloat("brisvane_offlineTime", 12.25f));
        EXPECT_TRUE(first.SetString("backend.deviceId", "device-\xc3\xa9-42"));
        // 0.1 has no exact binary form, so the exact comparison after reopening shows that the
        // float comes back unchanged, without a detour through rounded text.
        EXPECT_TRUE(first.SetFloat("tenth", 0.1f));

        // Written through: a second object on the same file sees the values while the first is still open.
        PreferenceStore second(_paths);
        EXPECT_EQ(second.GetInt("backend.providerAuth", -1), 1);
        EXPECT_EQ(second.GetString("backend.deviceId"), "device-\xc3\xa9-42");
        EXPECT_TRUE(second.SetInt("ShadersWarmVersion", 7));
        // It works the other way round as well: the store opened first sees a later write by the
        // second, so it cannot be answering from values remembered at opening.
        EXPECT_EQ(first.GetInt("ShadersWarmVersion", -1), 7);
    }
    PreferenceStore reopened(_paths);
    EXPECT_EQ(reopened.GetInt("backend.providerAuth", -1), 1);
    EXPECT_EQ(reopened.GetFloat("brisvane_offlineTime", -1.0f), 12.25f);
    EXPECT_EQ(reopened.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(reopened.GetString("backend.deviceId"), "device-\xc3\xa9-42");
    EXPECT_EQ(reopened.GetInt("ShadersWarmVersion", -1), 7);
}

TEST_F(PreferenceStoreTest, ValuesSetByAProcessThatIsKilledAfterwardsAreReadByTheNextProcess)
{
    // The child never closes its store: what it set must already be on disk when it dies.
    pid_t child = StorageTestSupport::StartChild(
        [&]
        {
            PreferenceStore store(_paths);
            store.SetInt("firstInstallation", 0);
            store.SetString("backend.authToken", "token-abc");
            store.SetFloat("volume", 0.75f);
            // Deleting the key and setting it again leaves three changes to one key; the next
            // process must see the last of them, 0.5.
            store.DeleteKey("volume");
            store.SetFloat("volume", 0.5f);
            ::kill(::getpid(), SIGKILL);
            return 1;
        });
    ASSERT_GT(child, 0);
    // The exit value 128 + SIGKILL proves that the child died from the signal. Had it returned 1,
    // its store would have been closed normally and the test would show nothing.
    ASSERT_EQ(StorageTestSupport::WaitForChild(child), 128 + SIGKILL);

    PreferenceStore store(_paths);
    EXPECT_TRUE(store.HasKey("firstInstallation"));
    EXPECT_EQ(store.GetInt("firstInstallation", -1), 0);
    EXPECT_EQ(store.GetString("backend.authToken"), "token-abc");
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
}

TEST_F(PreferenceStoreTest, ReadingAKeyAsAnotherTypeGivesTheDefault)
{
    PreferenceStore store(_paths);
    store.SetInt("int", 5);
    store.SetFloat("float", 5.0f);
    store.SetString("string", "5");

    // The stored numbers and text all look like 5, so any conversion between types would give 5 in
    // place of the default.
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetInt("string", -1), -1);
    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "none"), "none");
    EXPECT_EQ(store.GetString("float", "none"), "none");
    EXPECT_EQ(store.GetInt("missing", -1), -1);

    // Setting another type replaces the type as well as the value.
    store.SetString("int", "now text");
    EXPECT_EQ(store.GetInt("int", -1), -1);
    EXPECT_EQ(store.GetString("int"), "now text");
}

TEST_F(PreferenceStoreTest, NumbersKeepTheirExtremeValues)
{
    PreferenceStore store(_paths);
    store.SetInt("low", std::numeric_limits<int>::min());
    store.SetInt("high", std::numeric_limits<int>::max());
    store.SetFloat("huge", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.GetInt("low"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("high"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetFloat("huge"), std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so isnan is used. The default of 1.0 makes a value lost on the
    // way visible, which matters because SQLite turns a NaN bound as a floating-point number into
    // NULL.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllRemoveOnlyWhatTheyName)
{
    PreferenceStore store(_paths);
    store.SetString("backend.authToken", "a");
    store.SetString("backend.refreshToken", "r");
    store.SetString("backend.deviceId", "d");

    EXPECT_TRUE(store.DeleteKey("backend.authToken"));
    // Deleting a key that was never stored is a success, not an error.
    EXPECT_TRUE(store.DeleteKey("never.stored"));
    EXPECT_FALSE(store.HasKey("backend.authToken"));
    EXPECT_EQ(store.GetString("backend.authToken", "gone"), "gone");
    // A neighbour with the same "backend." prefix must survive, since the deletion goes by the
    // whole key.
    EXPECT_TRUE(store.HasKey("backend.refreshToken"));

    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("backend.refreshToken"));
    EXPECT_FALSE(store.HasKey("backend.deviceId"));
    EXPECT_TRUE(store.Save());
    PreferenceStore reopened(_paths);
    EXPECT_FALSE(reopened.HasKey("backend.deviceId"));
}

TEST_F(PreferenceStoreTest, KeysAreStoredLiterallyWhateverCharactersTheyHold)
{
    // The last key needs its length of 10 spelled out, because building a string from a plain
    // literal would stop at the zero byte after "nul".
    const std::vector<std::string> keys = {"", "'); DROP TABLE preferences; --", "key with \"quotes\" and %_*",
                                           "\xe9\xb3\xa5", std::string("nul\0inside", 10)};
    PreferenceStore store(_paths);
    // Each key gets its own number, counted from 100, so two keys that fell together would show as
    // a wrong value.
    for (std::size_t i = 0; i < keys.size(); ++i)
        store.SetInt(keys[i], static_cast<int>(i) + 100);
    PreferenceStore reopened(_paths);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(reopened.GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;
    // Finding "nul" here would mean that the longer key had been cut at its zero byte.
    EXPECT_FALSE(reopened.HasKey("nul"));
}

struct DamageCase
{
    // The name also becomes part of the generated test's name, so it must be made of letters and
    // digits without spaces.
    const char* Name;
    // Spoils the database file that holds some stored values (the store is closed).
    std::function<void(const std::filesystem::path& file)> Spoil;
};

// GoogleTest finds this function by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.Name;
}

class PreferenceStoreDamageTest : public PreferenceStoreTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(PreferenceStoreDamageTest, DamagedFileIsMovedAsideUntouchedAndAFreshStoreWorks)
{
    {
        PreferenceStore store(_paths);
        // Enough rows for several pages, so a damaged page in the middle is one the check must read.
        for (int i = 0; i < 400; ++i)
            store.SetString("filler." + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
    GetParam().Spoil(DbFile());
    // The snapshot is taken after the spoiling and before a store opens the file, so it can prove
    // that opening changed nothing in the copy set aside.
    const std::string spoiled = StorageTestSupport::ReadFile(DbFile());
    // SQLite looks for a rollback journal under the database's name with "-journal" added, so the
    // two files have to be moved together.
    const std::filesystem::path journal = DbFile().string() + "-journal";
    const bool hasJournal = std::filesystem::exists(journal);
    const std::string spoiledJournal = hasJournal ? StorageTestSupport::ReadFile(journal) : std::string();

    LogCapture log;
    {
        PreferenceStore store(_paths);
        ASSERT_EQ(log.Entries().size(), 1u) << "one line tells what happened";
        EXPECT_TRUE(log.Entries()[0].Message.starts_with("[PreferenceStore] Storage file")) << log.Entries()[0].Message;
        EXPECT_TRUE(log.Contains("is damaged"));
        EXPECT_TRUE(store.IsPersistent());
        ASSERT_EQ(CorruptCopies().size(), 1u);
        EXPECT_EQ(store.MovedAsideFile().filename().string(), CorruptCopies()[0]);
        EXPECT_TRUE(log.Contains(CorruptCopies()[0]));
        // The contents are compared inside EXPECT_TRUE so that a failure does not print tens of
        // thousands of bytes.
        EXPECT_TRUE(StorageTestSupport::ReadFile(_folder.Path() / CorruptCopies()[0]) == spoiled)
            << "the damaged file was changed";
        // SQLite would try to roll a leftover journal back into the fresh database and so spoil it
        // with pages from the old one.
        EXPECT_FALSE(std::filesystem::exists(journal)) << "the old journal was left next to the fresh file";
        if (hasJournal)
        {
            EXPECT_TRUE(StorageTestSupport::ReadFile(store.MovedAsideFile().string() + "-journal") == spoiledJournal)
                << "the journal was not kept aside as it was";
        }

        // What still reads from the damaged file is carried over, and only as it was saved.
        if (store.HasKey("filler.0"))
        {
            // Whether this key survives depends on the kind of damage, so its absence is accepted
            // but a changed value is not. Row 0 was filled with 'a'.
            EXPECT_EQ(store.GetString("filler.0"), std::string(200, 'a'));
        }
        EXPECT_TRUE(store.SetInt("after", 3));
    }
    // The log is emptied so that the last check speaks of the reopening alone: the fresh file must
    // not be taken for damaged again.
    log.Clear();
    PreferenceStore reopened(_paths);
    EXPECT_EQ(reopened.GetInt("after"), 3);
    EXPECT_EQ(CorruptCopies().size(), 1u);
    EXPECT_FALSE(log.Contains("damaged"));
}

DamageCase HeaderByte(const char* name, std::size_t offset, unsigned char value)
{
    // Offset and value are captured by copy because the function object is called long after this
    // function has returned.
    return DamageCase{name, [offset, value](const std::filesystem::path& file)
                      { StorageTestSupport::SetByte(file, offset, value); }};
}

// The cases range from files that are no database at all to valid ones that the store cannot use.
// In the header cases, setting byte 47 to 9 makes the schema format 9, and setting byte 44 to 1
// makes it at least 16777216, while SQLite defines formats 1 to 4. The cut at 50 bytes falls
// inside SQLite's 100-byte header.
INSTANTIATE_TEST_SUITE_P(
    Damage, PreferenceStoreDamageTest,
    ::testing::Values(DamageCase{"NotADatabase", [](const std::filesystem::path& file)
                                 { StorageTestSupport::WriteFile(file, "this is not a database, just some text\n"); }},
                      DamageCase{"RandomBytes",
                                 [](const std::filesystem::path& file)
                                 {
                                     // The fixed seed gives the same bytes on each run, so a
                                     // failure can be repeated.
                                     std::mt19937 random(7);
                                     std::string content(8192, '\0');
                                     for (char& c : content)
                                         c = static_cast<char>(random());
                                     StorageTestSupport::WriteFile(file, content);
                                 }},
                      DamageCase{"TruncatedToHalf", [](const std::filesystem::path& file)
                                 { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); }},
                      DamageCase{"TruncatedInsideTheHeader",
                                 [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 50); }},
                      // The schema format number is the big-endian 32-bit field at offsets 44-47.
                      HeaderByte("SchemaFormatByte44", 44, 0x01), HeaderByte("SchemaFormatByte45", 45, 0x80),
                      HeaderByte("SchemaFormatByte46", 46, 0xFF), HeaderByte("SchemaFormatByte47", 47, 0x09),
                      // A write version above 2 reads as "read-only": every save would fail.
                      HeaderByte("WriteVersionByte18", 18, 0x03), HeaderByte("WriteVersionByte18High", 18, 0xFF),
                      DamageCase{"HotJournalThatGarblesTheSchema",
                                 [](const std::filesystem::path& file)
                                 {
                                     // Rolling this journal back keeps the header but garbles the schema on page 1,
                                     // so every read and write then fails as malformed.
                                     std::string content = StorageTestSupport::ReadFile(file);
                                     std::string page(content, 0, StorageTestSupport::PageSize(content));
                                     // The first 100 bytes of page 1 are the database header and
                                     // stay as they are, so the file still passes for a database
                                     // after the rollback.
                                     std::fill(page.begin() + 100, page.end(), '\x5A');
                                     StorageTestSupport::WriteHotJournal(file, {{1, page}});
                                 }},
                      DamageCase{"GarbledPage",
                                 [](const std::filesystem::path& file)
                                 {
                                     std::string content = StorageTestSupport::ReadFile(file);
                                     // The garbled range ends at byte 8192, so the file must be
                                     // larger than that for the damage to lie in its middle.
                                     ASSERT_GT(content.size(), 8192u);
                                     std::fill(content.begin() + 4096, content.begin() + 8192, '\xA5');
                                     StorageTestSupport::WriteFile(file, content);
                                 }},
                      DamageCase{"ForeignTable",
                                 [](const std::filesystem::path& file)
                                 {
                                     // The new file is a sound database that has a table of the
                                     // expected name but with foreign columns. A check of the
                                     // file's structure alone would accept it; the store has to
                                     // notice that its own layout is missing.
                                     std::filesystem::remove(file);
                                     sqlite3* handle = nullptr;
                                     ASSERT_EQ(sqlite3_open(file.c_str(), &handle), SQLITE_OK);
                                     EXPECT_EQ(sqlite3_exec(handle, "CREATE TABLE preferences (name TEXT, data BLOB);",
                                                            nullptr, nullptr, nullptr),
                                               SQLITE_OK);
                                     sqlite3_close(handle);
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.Name); });

TEST_F(PreferenceStoreTest, AJournalFromAWriterKilledMidTransactionIsRolledBackNotTakenForDamage)
{
    {
        PreferenceStore store(_paths);
        store.SetInt("score", 42);
    }
    // A writer that died after writing page 1 leaves the page's old image in the journal.
    std::string content = StorageTestSupport::ReadFile(DbFile());
    // The journal must be made before the content is garbled below, as it has to hold the good
    // image of page 1.
    StorageTestSupport::WriteHotJournal(DbFile(),
                                        {{1, std::string(content, 0, StorageTestSupport::PageSize(content))}});
    // This overwrites 100 bytes just behind the header. Without the rollback the file would look
    // damaged, which is the mistake the test guards against.
    std::fill(content.begin() + 100, content.begin() + 200, '\x5A');
    StorageTestSupport::WriteFile(DbFile(), content);

    LogCapture log;
    PreferenceStore store(_paths);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("score"), 42);
    EXPECT_TRUE(CorruptCopies().empty());
    // An interrupted transaction is ordinary recovery, so the user is told nothing.
    EXPECT_TRUE(log.Entries().empty());
}

struct UnwritableCase
{
    const char* Name;
    // In the second case the file itself may be written, but the folder may not: SQLite cannot
    // create its journal there, so saving fails all the same.
    int FolderMode;
    int FileMode;
};

// Read-only file or folder: the saved values are shown, the session is not saved, and the file is neither changed
// nor moved. The store runs in a child without root's rights, as root ignores file permissions.
TEST_F(PreferenceStoreTest, AFileThatCannotBeWrittenIsReadAndLeftAlone)
{
    for (const UnwritableCase& unwritable :
         {UnwritableCase{"ReadOnlyFile", 0755, 0444}, UnwritableCase{"ReadOnlyFolder", 0555, 0666}})
    {
        SCOPED_TRACE(unwritable.Name);
        // Each round has its own folder, so permissions and files from one case cannot affect the
        // next.
        TempFolder folder;
        const std::filesystem::path file = folder.Path() / PreferenceStore::FileName;
        {
            PreferenceStore store(file);
            store.SetInt("score", 42);
            store.SetString("name", "Pidgey");
        }
        const std::string before = StorageTestSupport::ReadFile(file);
        std::filesystem::permissions(file, static_cast<std::filesystem::perms>(unwritable.FileMode));
        std::filesystem::permissions(folder.Path(), static_cast<std::filesystem::perms>(unwritable.FolderMode));

        // The child reports its findings as text because a failed expectation inside another
        // process would not reach this one's test result. Empty text means that every check
        // passed.
        std::string failures = StorageTestSupport::RunUnprivileged(
            [&]
            {
                std::string found;
                LogCapture log;
                PreferenceStore store(file);
                if (store.IsPersistent())
                    found += "the store claims to save; ";
                if (store.GetInt("score") != 42 || store.GetString("name") != "Pidgey")
                    found += "the saved values are not shown; ";
                if (log.Entries().size() != 1 || log.Count("nothing is saved this session") != 1)
                    found += "not one line saying the session is not saved; ";
                // The session goes on in memory.
                if (!store.SetInt("score", 43) || store.GetInt("score") != 43)
                    found += "a value set in the session does not read back; ";
                // Log lines are added only when something went wrong, or they would turn a success
                // into a non-empty report.
                if (!found.empty())
                    for (const LogCapture::Entry& entry : log.Entries())
                        found += "[log] " + entry.Message + "; ";
                return found;
            });
        // The rights are restored before the checks, so that the file can be reopened for writing
        // and the temporary folder can be removed even if a check fails.
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(failures, "");

        EXPECT_TRUE(StorageTestSupport::ReadFile(file) == before) << "the file was changed";
        for (const std::string& name : folder.FileNames())
            EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
        PreferenceStore reopened(file);
        // The session had set 43 in memory; finding 42 shows that the change never reached the
        // file.
        EXPECT_EQ(reopened.GetInt("score"), 42);
    }
}

TEST_F(PreferenceStoreTest, AFileLockedByAnotherConnectionIsReadNotWaitedForAndLeftAlone)
{
    {
        PreferenceStore store(_paths);
        store.SetInt("score", 42);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(DbFile().c_str(), &holder), SQLITE_OK);
    // In rollback-journal mode an exclusive transaction shuts other connections out of reading as
    // well as writing, so the store has to get at the saved values in spite of the lock.
    StorageTestSupport::Exec(holder, "BEGIN EXCLUSIVE;");
    {
        LogCapture log;
        PreferenceStore store(_paths);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("score"), 42);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains("cannot be written (database is locked)")) << log.Entries()[0].Message;
        EXPECT_TRUE(log.Contains("nothing is saved this session"));
        // A lock says nothing about the file's health, so it must not be treated as damage and
        // moved aside.
        EXPECT_TRUE(CorruptCopies().empty());
    }
    StorageTestSupport::Exec(holder, "ROLLBACK;");
    sqlite3_close(holder);

    // Once the lock is released, a new store saves normally again; the fallback lasted only for
    // the store that met the lock.
    PreferenceStore reopened(_paths);
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_EQ(reopened.GetInt("score"), 42);
}

TEST_F(PreferenceStoreTest, DamageFoundWhileRunningMovesTheFileAsideAndTheWriteGoesToAFreshStore)
{
    PreferenceStore store(_paths);
    for (int i = 0; i < 50; ++i)
        store.SetString("filler." + std::to_string(i), std::string(200, 'f'));
    // The store stays open here, so the damage is met by a later call and not by the check at
    // opening.
    StorageTestSupport::DamageUnderOpenStore(DbFile());
    const std::string damaged = StorageTestSupport::ReadFile(DbFile());

    LogCapture log;
    // The caller sees a plain success: the write that runs into the damage is carried out again on
    // the fresh file.
    EXPECT_TRUE(store.SetInt("after", 3));
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_FALSE(log.Contains("unchanged")) << "this session has written to the file";
    EXPECT_FALSE(log.Contains("Could not store"));
    ASSERT_EQ(CorruptCopies().size(), 1u);
    EXPECT_TRUE(StorageTestSupport::ReadFile(store.MovedAsideFile()) == damaged) << "the damaged file was changed";
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("after"), 3);
    // Unlike at opening, where readable values may be carried over, the earlier rows are gone from
    // the fresh store in this case.
    EXPECT_FALSE(store.HasKey("filler.0"));

    PreferenceStore reopened(_paths);
    EXPECT_EQ(reopened.GetInt("after"), 3);
}

TEST_F(PreferenceStoreTest, UnusableFolderKeepsValuesInMemoryForTheSession)
{
    // A regular file stands where the data folder's parent should be, so the folder cannot be
    // created and no database can be opened.
    StorageTestSupport::WriteFile(_folder.Path() / "occupied", "a file where the folder should be");
    LogCapture log;
    PreferenceStore store(DataPaths(_folder.Path() / "occupied" / "birdtown"));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains("[DataPaths] Could not create the data folder"));
    EXPECT_TRUE(log.Contains("in memory for this session"));
    EXPECT_TRUE(store.SetInt("Tutorial", 1));
    EXPECT_EQ(store.GetInt("Tutorial"), 1);
    // Setters still return true when values are kept in memory, so Save and IsPersistent are what
    // tell a caller that nothing reaches the disk.
    EXPECT_FALSE(store.Save());
}

} // namespace
