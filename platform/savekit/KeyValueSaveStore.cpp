/*
 * Keeps each value as JSON text in one row of an SQLite table, with the key as primary key. Calls
 * take a statement from _database, bind the key and run it; failures are logged and returned as
 * false or an empty optional, except that KeyExists just answers false. SaveJson and Delete try
 * once more after RecoverFromDamage succeeds, while loading and renaming do not attempt recovery.
 */
#include "platform/savekit/KeyValueSaveStore.h"

#include "engine/core/Log.h"
#include "engine/serialization/JsonText.h"
#include "engine/serialization/SerializationError.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/SqliteDatabase.h"

namespace Platform
{

namespace
{
// CREATE TABLE IF NOT EXISTS leaves an existing table as it is, whatever its columns. The SELECT
// returns no rows, but SQLite must resolve both column names to prepare it, so an entries table
// without them gives an error when the schema runs.
constexpr std::string_view Schema = "CREATE TABLE IF NOT EXISTS entries ("
                                    " key TEXT PRIMARY KEY NOT NULL,"
                                    " value TEXT NOT NULL) STRICT;"
                                    "SELECT key, value FROM entries LIMIT 0;";

// "excluded" is the row that could not be inserted, so a taken key gets the new value in place.
constexpr std::string_view UpsertSql = "INSERT INTO entries (key, value) VALUES (?1, ?2)"
                                       " ON CONFLICT (key) DO UPDATE SET value = excluded.value;";
constexpr std::string_view SelectSql = "SELECT value FROM entries WHERE key = ?1;";
constexpr std::string_view ExistsSql = "SELECT 1 FROM entries WHERE key = ?1;";
constexpr std::string_view DeleteSql = "DELETE FROM entries WHERE key = ?1;";
constexpr std::string_view RenameSql = "UPDATE entries SET key = ?2 WHERE key = ?1;";

// Runs while the delegating constructor's argument is evaluated, so EnsureRoot comes before the
// database is opened.
std::filesystem::path PrepareFile(const Engine::DataPaths& paths)
{
    paths.EnsureRoot();
    return paths.File(KeyValueSaveStore::FileName);
}
} // namespace

KeyValueSaveStore::KeyValueSaveStore(const Engine::DataPaths& paths) : KeyValueSaveStore(PrepareFile(paths)) {}

KeyValueSaveStore::KeyValueSaveStore(const std::filesystem::path& file)
    : _database(Engine::SqliteDatabase::Open(file, Schema, "KeyValueSaveStore"))
{
}

// Defined here because the header only forward-declares SqliteDatabase, and unique_ptr needs the
// complete type to delete it.
KeyValueSaveStore::~KeyValueSaveStore() = default;

bool KeyValueSaveStore::SaveJson(std::string_view key, const nlohmann::json& value)
{
    std::string text;
    try
    {
        // The text is made before the database is touched and outlives both tries, so the
        // statement can bind it each time.
        text = value.dump();
    }
    catch (const nlohmann::json::exception& error)
    {
        // Text that is not UTF-8 cannot be written as JSON; refusing keeps the stored value intact.
        Engine::Log::Error("[KeyValueSaveStore] Could not save \"{}\": {}", key, error.what());
        return false;
    }
    // A single statement is one transaction: the whole value is replaced or nothing is.
    auto upsert = [&]
    {
        // Each try asks for its own statement, so none is carried across RecoverFromDamage.
        Engine::SqliteStatement statement = _database->Statement(UpsertSql);
        return statement.Bind(1, key) && statement.Bind(2, text) && statement.Run();
    };
    // A save that found the file damaged has it moved aside; the value then goes to the fresh store.
    if (upsert() || (_database->RecoverFromDamage() && upsert()))
        return true;
    Engine::Log::Error("[KeyValueSaveStore] Could not save \"{}\"", key);
    return false;
}

std::optional<nlohmann::json> KeyValueSaveStore::LoadJson(std::string_view key) const
{
    Engine::SqliteStatement statement = _database->Statement(SelectSql);
    if (!statement.Bind(1, key))
        return std::nullopt;
    // The key is unique, so there is at most one row and a single step settles it.
    switch (statement.Step())
    {
    case Engine::SqliteStatement::StepResult::Row:
        break;
    case Engine::SqliteStatement::StepResult::Done:
        Engine::Log::Warning("[KeyValueSaveStore] Nothing is stored under \"{}\"", key);
        return std::nullopt;
    case Engine::SqliteStatement::StepResult::Error:
        Engine::Log::Error("[KeyValueSaveStore] Could not load \"{}\"", key);
        return std::nullopt;
    }
    try
    {
        return Engine::JsonText::Parse(statement.ColumnText(0), fmt::format("The value stored under \"{}\"", key));
    }
    catch (const Engine::SerializationError& e)
    {
        Engine::Log::Error("[KeyValueSaveStore] {}; it is left as it is", e.what());
        return std::nullopt;
    }
}

bool KeyValueSaveStore::KeyExists(std::string_view key) const
{
    Engine::SqliteStatement statement = _database->Statement(ExistsSql);
    // A failed bind or step also reads as false, so false does not prove that the key is absent.
    return statement.Bind(1, key) && statement.Step() == Engine::SqliteStatement::StepResult::Row;
}

bool KeyValueSaveStore::Delete(std::string_view key)
{
    auto remove = [&]
    {
        Engine::SqliteStatement statement = _database->Statement(DeleteSql);
        return statement.Bind(1, key) && statement.Run();
    };
    // The second try runs only if the first failed and recovery succeeded; there is no third.
    if (remove() || (_database->RecoverFromDamage() && remove()))
        return true;
    Engine::Log::Error("[KeyValueSaveStore] Could not delete \"{}\"", key);
    return false;
}

bool KeyValueSaveStore::RenameKey(std::string_view from, std::string_view to)
{
    if (!KeyExists(from))
    {
        Engine::Log::Error("[KeyValueSaveStore] Could not rename \"{}\": nothing is stored under it", from);
        return false;
    }
    // Renaming a key to itself ends here too, since the key is found as its own target. If this
    // lookup fails and answers false, the primary key still makes the UPDATE fail rather than
    // overwrite another entry.
    if (KeyExists(to))
    {
        Engine::Log::Error("[KeyValueSaveStore] Could not rename \"{}\": \"{}\" is already taken", from, to);
        return false;
    }
    // There is no recovery step here: a fresh store would hold no value under the old key to
    // rename.
    Engine::SqliteStatement statement = _database->Statement(RenameSql);
    if (statement.Bind(1, from) && statement.Bind(2, to) && statement.Run())
        return true;
    Engine::Log::Error("[KeyValueSaveStore] Could not rename \"{}\" to \"{}\"", from, to);
    return false;
}

bool KeyValueSaveStore::IsPersistent() const
{
    return _database->IsPersistent();
}

std::filesystem::path KeyValueSaveStore::MovedAsideFile() const
{
    return _database->MovedAsideFile();
}

// Called by the Save and Load templates, which lets the header log without including the logging
// header.
void KeyValueSaveStore::LogConversionFailure(std::string_view key, std::string_view reason)
{
    Engine::Log::Error("[KeyValueSaveStore] The value under \"{}\" does not convert: {}", key, reason);
}

} // namespace Platform
