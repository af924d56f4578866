/*
 * Runs a key-value store against a real SQLite file in a temporary folder, checking both what it
 * returns and what it logs. Each test gets its own folder, and several open a second store on the
 * same paths so that values have to come from disk rather than from the first object's memory.
 * Damage is made from outside the store, by raw SQL, by overwriting bytes or by killing a writer.
 * A LogCapture is created ahead of the calls whose messages are checked.
 */
#include "platform/savekit/KeyValueSaveStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using Engine::LogCapture;
using Platform::KeyValueSaveStore;
using StorageTestSupport::TempFolder;

namespace
{

// A record of the shape the game saves: sets, a map, a list, an enum and flags, read by field name.
enum class TestSkin
{
    Default = 0,
    Gold = 1,
};

// Defaults differ from zero where it matters (1000, true, -1), so a field filled from its default
// can be told from one that was merely zeroed.
struct TestRecord
{
    int Money = 1000;
    std::set<int> UnlockedWeapons;
    std::set<std::string> CompletedQuests;
    std::map<std::string, std::string> ActiveItemSkins;
    std::vector<std::string> ClaimedItemSkins;
    TestSkin SelectedSkin = TestSkin::Default;
    bool SoundEnabled = true;
    int Language = -1;

    // Compares every field, which lets a whole loaded record be checked in one EXPECT_EQ.
    bool operator==(const TestRecord&) const = default;
};

// The WITH_DEFAULT form takes a field missing from the JSON from a default-constructed TestRecord
// instead of throwing. It has to stand in the record's own namespace, where nlohmann finds the
// conversions by argument lookup. SelectedSkin has no name mapping, so it is written as its
// number: Gold becomes 1.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TestRecord, Money, UnlockedWeapons, CompletedQuests, ActiveItemSkins,
                                                ClaimedItemSkins, SelectedSkin, SoundEnabled, Language)

class KeyValueSaveStoreTest : public ::testing::Test
{
protected:
    std::filesystem::path DbFile() const { return _folder.Path() / KeyValueSaveStore::FileName; }

    // Writes text under key behind the store's back, as a damaged or foreign writer would.
    void StoreRawText(const std::string& key, const std::string& text)
    {
        // The INSERT needs the entries table, so a store must have been opened on this folder
        // first. On a missing file sqlite3_open would succeed with an empty database, and the
        // prepare below would then fail.
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(DbFile().c_str(), &handle), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2);", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        // SQLITE_TRANSIENT makes SQLite copy the text; the length of -1 reads up to the first NUL,
        // so text with an embedded NUL would be cut there.
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        sqlite3_finalize(statement);
        sqlite3_close(handle);
    }

    // Must stay declared before _paths, whose initialiser reads the folder's path; members are
    // built in declaration order.
    TempFolder _folder;
    Engine::DataPaths _paths{_folder.Path()};
};

TEST_F(KeyValueSaveStoreTest, ValuesOfEveryJsonKindSurviveReopeningAndDeleteRemovesThem)
{
    // The 0.125 is exact in binary, so comparing it with equality is sound. The escaped bytes in
    // the name are UTF-8 for a dash and an accented letter, and the last key would break any SQL
    // built by joining strings.
    const std::vector<std::pair<std::string, nlohmann::json>> cases = {
        {"Tutorial", true},
        {"Phase2Done", false},
        {"count", 42},
        {"ratio", 0.125},
        {"name", "Pidgey \xe2\x80\x94 \xc3\xa9"},
        {"nothing", nullptr},
        {"list", nlohmann::json::array({1, "two", 3.5})},
        {"PlayerData", {{"Money", 1000}, {"CompletedQuests", {"q1"}}, {"ActiveItemSkins", {{"gun", "gold"}}}}},
        {"'); DROP TABLE entries; --", "a key is only ever a bound value"},
    };
    {
        // The inner block closes this store before the next one opens the same file.
        KeyValueSaveStore store(_paths);
        EXPECT_TRUE(store.IsPersistent());
        for (const auto& [key, value] : cases)
        {
            EXPECT_FALSE(store.KeyExists(key)) << key;
            EXPECT_TRUE(store.SaveJson(key, value)) << key;
        }
    }
    KeyValueSaveStore store(_paths);
    for (const auto& [key, value] : cases)
    {
        EXPECT_TRUE(store.KeyExists(key)) << key;
        // For the key "nothing" the expected value is an optional that holds JSON null, which is
        // not equal to an empty optional. A stored null must therefore stay distinct from a
        // missing key.
        EXPECT_EQ(store.LoadJson(key), std::optional<nlohmann::json>(value)) << key;
    }
    for (const auto& [key, value] : cases)
    {
        EXPECT_TRUE(store.Delete(key)) << key;
        EXPECT_FALSE(store.KeyExists(key)) << key;
    }
    // Deleting a key that has no entry counts as success.
    EXPECT_TRUE(store.Delete("never stored"));
}

TEST_F(KeyValueSaveStoreTest, SavingReplacesTheWholeValue)
{
    KeyValueSaveStore store(_paths);
    ASSERT_TRUE(store.SaveJson("PlayerData", {{"Money", 5}, {"HighScore", 9}}));
    // HighScore is left out on purpose: a store that merged objects would still return it as 9.
    ASSERT_TRUE(store.SaveJson("PlayerData", {{"Money", 7}}));
    EXPECT_EQ(store.LoadJson("PlayerData"), std::optional<nlohmann::json>(nlohmann::json{{"Money", 7}}));
}

TEST_F(KeyValueSaveStoreTest, TypedRecordsRoundTripAndMissingFieldsKeepTheirDefaults)
{
    KeyValueSaveStore store(_paths);
    TestRecord record;
    record.Money = 250;
    record.UnlockedWeapons = {3, 1};
    record.CompletedQuests = {"Tutorial"};
    record.ActiveItemSkins = {{"shotgun", "shotgun_gold"}};
    record.ClaimedItemSkins = {"shotgun_gold"};
    record.SelectedSkin = TestSkin::Gold;
    record.SoundEnabled = false;
    ASSERT_TRUE(store.Save("PlayerData", record));
    EXPECT_EQ(store.Load<TestRecord>("PlayerData"), std::optional<TestRecord>(record));

    // Stored before Language and SoundEnabled existed.
    ASSERT_TRUE(store.SaveJson("OldPlayerData", {{"Money", 80}}));
    std::optional<TestRecord> old = store.Load<TestRecord>("OldPlayerData");
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->Money, 80);
    EXPECT_EQ(old->Language, -1);
    EXPECT_TRUE(old->SoundEnabled);

    // A bare true is a complete JSON value, so flags need no wrapping object.
    ASSERT_TRUE(store.Save("Tutorial", true));
    EXPECT_EQ(store.Load<bool>("Tutorial"), std::optional<bool>(true));
}

TEST_F(KeyValueSaveStoreTest, LoadFailuresAreReportedAndLeaveTheStoredValueInPlace)
{
    {
        // Opened and closed first so that the entries table exists when the raw text is written.
        KeyValueSaveStore store(_paths);
        ASSERT_TRUE(store.SaveJson("PlayerData", {{"Money", 1}}));
    }
    // The text breaks off inside a field name, as a half-written value would.
    StoreRawText("Broken", "{\"Money\": 10, \"Unlocked");

    LogCapture log;
    KeyValueSaveStore store(_paths);
    EXPECT_FALSE(store.LoadJson("Missing").has_value());
    EXPECT_TRUE(log.Contains("[KeyValueSaveStore] Nothing is stored under \"Missing\""));

    EXPECT_FALSE(store.LoadJson("Broken").has_value());
    EXPECT_TRUE(log.Contains("[KeyValueSaveStore] The value stored under \"Broken\" is not valid JSON"));
    // A value that fails to parse stays in the table and still counts as existing; loading never
    // deletes it.
    EXPECT_TRUE(store.KeyExists("Broken"));

    // A value of another type than asked for.
    EXPECT_FALSE(store.Load<bool>("PlayerData").has_value());
    EXPECT_TRUE(log.Contains("[KeyValueSaveStore] The value under \"PlayerData\" does not convert"));
    EXPECT_EQ(store.LoadJson("PlayerData"), std::optional<nlohmann::json>(nlohmann::json{{"Money", 1}}));
}

TEST_F(KeyValueSaveStoreTest, TextThatCannotBeWrittenAsJsonKeepsTheOldValue)
{
    KeyValueSaveStore store(_paths);
    ASSERT_TRUE(store.SaveJson("name", "before"));
    LogCapture log;
    // The bytes 0xff and 0xfe never occur in UTF-8, and nlohmann's dump throws on them by default.
    // The save has to report false and leave the earlier value readable.
    EXPECT_FALSE(store.SaveJson("name", std::string("\xff\xfe not UTF-8")));
    EXPECT_TRUE(log.Contains("[KeyValueSaveStore] Could not save \"name\""));
    EXPECT_EQ(store.LoadJson("name"), std::optional<nlohmann::json>("before"));
}

TEST_F(KeyValueSaveStoreTest, DamagedFileIsMovedAsideAndAFreshStoreWorks)
{
    // The filler lacks the header that SQLite expects at the start of a database, so the file
    // can't be opened as one.
    StorageTestSupport::WriteFile(DbFile(), std::string(5000, '\x17'));
    LogCapture log;
    KeyValueSaveStore store(_paths);
    EXPECT_TRUE(log.Contains("[KeyValueSaveStore] Storage file"));
    ASSERT_FALSE(store.MovedAsideFile().empty());
    // The moved file must hold the same 5000 bytes, so whatever was in it can still be recovered
    // by hand.
    EXPECT_EQ(StorageTestSupport::ReadFile(store.MovedAsideFile()), std::string(5000, '\x17'));
    EXPECT_TRUE(store.SaveJson("Tutorial", true));
    EXPECT_TRUE(store.KeyExists("Tutorial"));
}

TEST_F(KeyValueSaveStoreTest, DamageFoundWhileSavingMovesTheFileAsideAndTheSaveGoesToAFreshStore)
{
    KeyValueSaveStore store(_paths);
    ASSERT_TRUE(store.SaveJson("PlayerData", {{"Money", 1}}));
    ASSERT_TRUE(store.SaveJson("Quests", {{"q1", true}}));
    StorageTestSupport::DamageUnderOpenStore(DbFile());
    // Read after the damage but before the save, to have the exact bytes the moved file must
    // match.
    const std::string damaged = StorageTestSupport::ReadFile(DbFile());

    LogCapture log;
    // The caller sees an ordinary success even though the file was replaced during the call; only
    // the log and MovedAsideFile tell of it.
    EXPECT_TRUE(store.SaveJson("PlayerData", {{"Money", 2}}));
    EXPECT_FALSE(log.Contains("Could not save"));
    EXPECT_TRUE(log.Contains("[KeyValueSaveStore] Storage file"));
    ASSERT_FALSE(store.MovedAsideFile().empty());
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole binary files.
    EXPECT_TRUE(StorageTestSupport::ReadFile(store.MovedAsideFile()) == damaged) << "the damaged file was changed";
    EXPECT_TRUE(store.IsPersistent());
    // Nothing is carried over from the damaged file: the fresh store holds only what is saved from
    // here on.
    EXPECT_FALSE(store.KeyExists("Quests"));

    // A second store on the same path shows that the save reached the new file on disk.
    KeyValueSaveStore reopened(_paths);
    EXPECT_EQ(reopened.LoadJson("PlayerData"), std::optional<nlohmann::json>(nlohmann::json{{"Money", 2}}));
}

// Each save carries its counter in every part of the record, so a record that mixes two saves fails the check.
nlohmann::json LargeRecord(int counter)
{
    // For counter 27 the record has Money 270, quests from "quest-27-0" to "quest-27-2999" and
    // padding of the letter b, since 27 % 26 is 1.
    nlohmann::json record = {{"Counter", counter}, {"Money", counter * 10}};
    nlohmann::json quests = nlohmann::json::array();
    for (int i = 0; i < 3000; ++i)
        quests.push_back(fmt::format("quest-{}-{}", counter, i));
    record["CompletedQuests"] = std::move(quests);
    // At 200000 characters the value spans many database pages, which gives a kill the chance to
    // land between page writes.
    record["Padding"] = std::string(200000, static_cast<char>('a' + counter % 26));
    return record;
}

TEST_F(KeyValueSaveStoreTest, ProcessKilledDuringARunOfSavesLeavesAWholeRecord)
{
    // Seeded differently on each run, so the random choices handed to the helper vary between
    // runs.
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 4; ++round)
    {
        StorageTestSupport::KillWriterMidway(
            [&](const std::function<void()>& firstSaveDone)
            {
                KeyValueSaveStore store(_paths);
                // Counting restarts at 1 in each round while the file is kept, so the surviving
                // record may carry a lower counter than the round before.
                for (int counter = 1;; ++counter)
                {
                    if (!store.SaveJson("PlayerData", LargeRecord(counter)))
                        return;
                    // Signalled once, after a save has succeeded; from then on the file holds a
                    // complete record to find.
                    if (counter == 1)
                        firstSaveDone();
                }
            },
            std::chrono::milliseconds(80), random);

        KeyValueSaveStore store(_paths);
        std::optional<nlohmann::json> record = store.LoadJson("PlayerData");
        ASSERT_TRUE(record.has_value()) << "round " << round;
        // The fallback of 0 makes a record without a counter fail the check below.
        int counter = record->value("Counter", 0);
        EXPECT_GE(counter, 1);
        // Rebuilding the record from its own counter checks that it is whole, not that it is the
        // latest one saved.
        EXPECT_TRUE(*record == LargeRecord(counter)) << "round " << round << ": record mixes saves";
    }
}

} // namespace
