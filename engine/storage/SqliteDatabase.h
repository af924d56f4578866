#pragma once
// A SQLite database file used as a small durable store: WAL journal, synchronous=FULL, a schema the owner
// supplies, and recovery from a damaged file by moving it aside (never deleting it) and starting fresh.
// Owned by one store object (PreferenceStore, the save package); main thread only, like its owner.

#include "engine/storage/SqliteStatement.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine
{

class SqliteDatabase
{
public:
    // Opens or creates the file and applies schemaSql (which should end with a statement that reads every column
    // the owner uses, so a file with a foreign schema is noticed here). A file that is not a database, fails its
    // integrity check or does not fit the schema is renamed to "<file>.corrupt-<UTC time>" together with its journal
    // files, and a fresh database takes its place. When the file cannot be used at all (folder missing, no
    // permission), the store runs on an in-memory database for this session and IsPersistent() is false.
    // logTag names the owner in log lines ("PreferenceStore").
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file, std::string_view schemaSql,
                                                std::string_view logTag);

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // The statement for sql, compiled on first use and kept; the handle resets it when it goes out of scope.
    // Values always go in through Bind, never into the text. One live handle per SQL text at a time.
    SqliteStatement Statement(std::string_view sql);

    bool IsPersistent() const { return _persistent; }
    const std::filesystem::path& File() const { return _file; }
    // Where a damaged file was moved at opening; empty when none was.
    const std::filesystem::path& MovedAsideFile() const { return _movedAside; }

private:
    SqliteDatabase(sqlite3* handle, std::filesystem::path file, bool persistent, std::string_view logTag);

    sqlite3* _handle = nullptr;
    std::filesystem::path _file;
    std::filesystem::path _movedAside;
    bool _persistent = false;
    std::string _logTag;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
};

} // namespace Engine
