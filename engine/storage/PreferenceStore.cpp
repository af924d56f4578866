/*
 * Keeps typed values in one SQLite table, a row per key holding the value and a number for its
 * type. The setters share Write, which upserts the row; the getters select it and return the
 * default unless the stored type matches. Statements come from SqliteDatabase by their SQL text,
 * and asking for one first repairs damage noted earlier. Sets and deletes also retry once after
 * such a repair, while a read that fails just gives its default.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/SqliteDatabase.h"

#include <cstdint>
#include <limits>

namespace Engine
{

namespace
{
// The kind column keeps the type a value was set with, so a read as another type falls back to its default.
constexpr std::string_view Schema = "CREATE TABLE IF NOT EXISTS preferences ("
                                    " key TEXT PRIMARY KEY NOT NULL,"
                                    " kind INTEGER NOT NULL,"
                                    " value ANY) STRICT;"
                                    "SELECT key, kind, value FROM preferences LIMIT 0;";

// Updating kind along with value keeps the pair matched: SetInt then SetString on one key leaves a
// single row of kind 3.
constexpr std::string_view UpsertSql = "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"
                                       " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value;";
// The getters read by position, kind as column 0 and value as column 1, so the order here matters.
constexpr std::string_view SelectSql = "SELECT kind, value FROM preferences WHERE key = ?1;";
constexpr std::string_view ExistsSql = "SELECT 1 FROM preferences WHERE key = ?1;";
constexpr std::string_view DeleteSql = "DELETE FROM preferences WHERE key = ?1;";
constexpr std::string_view DeleteAllSql = "DELETE FROM preferences;";

std::filesystem::path PrepareFile(const DataPaths& paths)
{
    // The result can be ignored: without a usable folder the open fails too, and SqliteDatabase
    // then falls back to memory.
    paths.EnsureRoot();
    return paths.File(PreferenceStore::FileName);
}
} // namespace

PreferenceStore::PreferenceStore(const DataPaths& paths) : PreferenceStore(PrepareFile(paths)) {}

PreferenceStore::PreferenceStore(const std::filesystem::path& file)
    : _database(SqliteDatabase::Open(file, Schema, "PreferenceStore"))
{
}

// Defined here because the header only forward-declares SqliteDatabase, and unique_ptr needs the
// full type to delete it.
PreferenceStore::~PreferenceStore() = default;

template <typename Binder> bool PreferenceStore::Write(std::string_view key, ValueKind kind, const Binder& bindValue)
{
    // One statement in autocommit mode is one transaction: the row is replaced whole or not at all.
    auto upsert = [&]
    {
        // Fetched anew on each attempt, since recovery finalizes the cached statements and refuses
        // to run while one is live.
        SqliteStatement statement = _database->Statement(UpsertSql);
        // The kind is stored as its number, so renumbering ValueKind would make existing rows read
        // as another type.
        return statement.Bind(1, key) && statement.Bind(2, static_cast<std::int64_t>(kind)) && bindValue(statement) &&
               statement.Run();
    };
    // A write that found the file damaged has it moved aside; the value then goes to the fresh store.
    if (upsert() || (_database->RecoverFromDamage() && upsert()))
        return true;
    Log::Error("[PreferenceStore] Could not store \"{}\"", key);
    return false;
}

bool PreferenceStore::SetInt(std::string_view key, int value)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    return Write(key, ValueKind::Int,
                 [value](SqliteStatement& statement) { return statement.Bind(3, static_cast<std::int64_t>(value)); });
}

bool PreferenceStore::SetFloat(std::string_view key, float value)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    return Write(key, ValueKind::Float,
                 [value](SqliteStatement& statement) { return statement.Bind(3, static_cast<double>(value)); });
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    return Write(key, ValueKind::String, [value](SqliteStatement& statement) { return statement.Bind(3, value); });
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Even this const read can swap the file for a fresh one, as Statement() runs any pending
    // recovery.
    SqliteStatement statement = _database->Statement(SelectSql);
    if (!statement.Bind(1, key) || statement.Step() != SqliteStatement::StepResult::Row)
        return defaultValue;
    if (statement.ColumnInt64(0) != static_cast<std::int64_t>(ValueKind::Int))
        return defaultValue;
    std::int64_t value = statement.ColumnInt64(1);
    // A row may hold more than SetInt can write: 3000000000 is above 2147483647, so the default is
    // returned instead of a wrapped negative number.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    SqliteStatement statement = _database->Statement(SelectSql);
    if (!statement.Bind(1, key) || statement.Step() != SqliteStatement::StepResult::Row)
        return defaultValue;
    if (statement.ColumnInt64(0) != static_cast<std::int64_t>(ValueKind::Float))
        return defaultValue;
    // SQLite keeps a NaN as NULL.
    if (statement.IsNull(1))
        return std::numeric_limits<float>::quiet_NaN();
    // Every float fits a double exactly, so the value set comes back unchanged.
    return static_cast<float>(statement.ColumnDouble(1));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    SqliteStatement statement = _database->Statement(SelectSql);
    if (!statement.Bind(1, key) || statement.Step() != SqliteStatement::StepResult::Row)
        return std::string(defaultValue);
    if (statement.ColumnInt64(0) != static_cast<std::int64_t>(ValueKind::String))
        return std::string(defaultValue);
    return statement.ColumnText(1);
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    SqliteStatement statement = _database->Statement(ExistsSql);
    // The kind is not looked at, so this can be true while a getter of another type returns its
    // default. A failed lookup reads as false.
    return statement.Bind(1, key) && statement.Step() == SqliteStatement::StepResult::Row;
}

bool PreferenceStore::DeleteKey(std::string_view key)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto remove = [&]
    {
        SqliteStatement statement = _database->Statement(DeleteSql);
        return statement.Bind(1, key) && statement.Run();
    };
    // The delete has to run again after recovery, because the fresh store receives the rows that
    // still read, possibly this key among them.
    return remove() || (_database->RecoverFromDamage() && remove());
}

bool PreferenceStore::DeleteAll()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto remove = [&] { return _database->Statement(DeleteAllSql).Run(); };
    return remove() || (_database->RecoverFromDamage() && remove());
}

bool PreferenceStore::Save()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // This says nothing about earlier calls: a Set that failed on a locked file still leaves it
    // true.
    return _database->IsPersistent();
}

bool PreferenceStore::IsPersistent() const
{
    return _database->IsPersistent();
}

std::filesystem::path PreferenceStore::MovedAsideFile() const
{
    return _database->MovedAsideFile();
}

} // namespace Engine
