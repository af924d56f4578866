/*
 * Builds a database whose rollback journal carries a subtly wrong index page, then checks how the
 * store recovers from it. A raw sqlite3 connection finds the index page, the test edits an image
 * of that page, and the journal is written beside the untouched database file. Two checks on
 * throwaway copies prove that the damage has the intended kind before the store opens the real
 * pair. The order matters: whoever first reads the real file with its journal would play the
 * journal back and change both.
 */
#include "engine/storage/SqliteDatabase.h"

#include "engine/core/Log.h"
#include "engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

using namespace Engine;
using StorageTestSupport::TempFolder;

namespace
{

// CREATE TABLE IF NOT EXISTS leaves an existing table alone whatever its columns are; the SELECT
// returns no row but cannot be prepared when key or value is missing.
constexpr std::string_view Schema = "CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                                    "SELECT key, value FROM records LIMIT 0;";

std::string ValueOf(SqliteDatabase& database, const std::string& key)
{
    SqliteStatement read = database.Statement("SELECT value FROM records WHERE key = ?1;");
    read.Bind(1, key);
    return read.Step() == SqliteStatement::StepResult::Row ? read.ColumnText(0) : std::string("<none>");
}

// The first row of sql run on a copy of file and its journal (which the copy plays back).
std::string CheckOnCopy(const std::filesystem::path& file, const std::filesystem::path& folder, const char* sql)
{
    const std::filesystem::path copy = folder / "check.db";
    std::filesystem::copy_file(file, copy);
    // SQLite finds a journal by the database's name plus "-journal", so the copy's journal must be
    // renamed along with it.
    std::filesystem::copy_file(file.string() + "-journal", copy.string() + "-journal");
    sqlite3* handle = nullptr;
    std::string result;
    if (sqlite3_open(copy.c_str(), &handle) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text belongs to the statement, so it was copied into result before this; the
        // statement must also be gone before sqlite3_close can succeed.
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    // copy_file throws when its target exists, so the second check needs the name free again.
    std::filesystem::remove(copy);
    std::filesystem::remove(copy.string() + "-journal");
    return result;
}

} // namespace

// A writer that died mid-transaction left a journal whose page image of the key index has one key spelt otherwise:
// the b-trees stay well formed, so only the full check sees the index disagree with its table.
TEST(SqliteDatabaseTest, AJournalThatDamagesAnIndexIsKeptAsItWasAndTheRecordsThatStillReadAreCarriedOver)
{
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "save.db";
    {
        auto database = SqliteDatabase::Open(file, Schema, "Save");
        for (const char* key : {"coins", "hat", "player"})
        {
            SqliteStatement write = database->Statement("INSERT INTO records (key, value) VALUES (?1, ?2);");
            write.Bind(1, key);
            write.Bind(2, std::string(key) + "-value");
            ASSERT_TRUE(write.Run());
        }
    }
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &handle), SQLITE_OK);
    sqlite3_stmt* root = nullptr;
    // The TEXT PRIMARY KEY makes SQLite create an index by itself, the only one in this schema, so
    // the query needs no name.
    ASSERT_EQ(
        sqlite3_prepare_v2(handle, "SELECT rootpage FROM sqlite_master WHERE type = 'index';", -1, &root, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(root), SQLITE_ROW);
    const auto indexPage = static_cast<std::uint32_t>(sqlite3_column_int(root, 0));
    sqlite3_finalize(root);
    sqlite3_close(handle);
    ASSERT_GT(indexPage, 1u);

    std::string content = StorageTestSupport::ReadFile(file);
    const std::size_t pageSize = StorageTestSupport::PageSize(content);
    // Page numbers start at 1: page 3 of a file with 4096-byte pages begins at byte 8192.
    std::string page(content, (indexPage - 1) * pageSize, pageSize);
    std::size_t key = page.find("player");
    ASSERT_NE(key, std::string::npos);
    // Only the last letter changes, so the entry keeps its length and the order coins, hat, playes
    // still holds.
    page[key + 5] = 's'; // "playes" still sorts last
    StorageTestSupport::WriteHotJournal(file, {{indexPage, page}});
    ASSERT_EQ(CheckOnCopy(file, folder.Path(), "PRAGMA quick_check(1);"), "ok") << "the fixture is not subtle enough";
    ASSERT_NE(CheckOnCopy(file, folder.Path(), "PRAGMA integrity_check(1);"), "ok");
    // Taken after the checks, which touched only copies, and before the store opens the file.
    const std::string original = StorageTestSupport::ReadFile(file);
    const std::string originalJournal = StorageTestSupport::ReadFile(file.string() + "-journal");

    // Created after the first Open, so the single entry expected below comes from the recovery
    // alone.
    LogCapture log;
    auto database = SqliteDatabase::Open(file, Schema, "Save");
    ASSERT_TRUE(database->IsPersistent());
    ASSERT_FALSE(database->MovedAsideFile().empty()) << "the damage was not found";
    EXPECT_TRUE(StorageTestSupport::ReadFile(database->MovedAsideFile()) == original) << "the file was changed";
    EXPECT_TRUE(StorageTestSupport::ReadFile(database->MovedAsideFile().string() + "-journal") == originalJournal)
        << "the journal was changed";
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-journal"));
    // The table's own page was never altered, so "player" must come back with its right spelling.
    EXPECT_EQ(ValueOf(*database, "player"), "player-value");
    EXPECT_EQ(ValueOf(*database, "coins"), "coins-value");
    EXPECT_EQ(ValueOf(*database, "hat"), "hat-value");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_TRUE(log.Contains("unchanged"));
    EXPECT_TRUE(log.Contains("3 record(s)")) << log.Entries()[0].Message;
}
