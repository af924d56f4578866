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
    // the owner uses, so a file with a foreign schema is noticed here). Opening reads every page and makes one real
    // write, so damage and an unwritable file show here rather than at the first save; waits for another program's
    // lock are kept short. Each outcome logs one line:
    // - damaged (not a database, a bad header, failed integrity check, a journal whose rollback damages it, a
    //   schema that does not fit): the file is renamed to "<file>.corrupt-<UTC time>" together with its journal
    //   files, unchanged, and a fresh database takes its place, holding the rows that still read from it;
    // - readable but not writable (read-only file or folder, full disk, locked by another program): its values are
    //   copied into an in-memory database, so they show but nothing is saved this session; the file is left alone;
    // - not usable at all (folder missing, no permission): an empty in-memory database for this session.
    // IsPersistent() is false in the last two cases. logTag names the owner in log lines ("PreferenceStore").
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file, std::string_view schemaSql,
                                                std::string_view logTag);

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // The statement for sql, compiled on first use and kept; the handle resets it when it goes out of scope.
    // Values always go in through Bind, never into the text. One live handle per SQL text at a time.
    SqliteStatement Statement(std::string_view sql);

    // When a statement found the file damaged after opening, moves it aside as Open does and starts a fresh store
    // (Statement() does this by itself before the next statement). True when that happened, so the caller can run
    // the failed write once more; call it only while no statement handle is alive.
    bool RecoverFromDamage();

    bool IsPersistent() const { return _persistent; }
    const std::filesystem::path& File() const { return _file; }
    // Where a damaged file was last moved; empty when none was.
    const std::filesystem::path& MovedAsideFile() const { return _movedAside; }

private:
    friend class SqliteStatement;

    SqliteDatabase(std::filesystem::path file, std::string_view schemaSql, std::string_view logTag);

    // Opens _file (damage already known when knownDamage is not empty) and takes whichever store the outcome gives;
    // untouched says the file is as this session found it, for the log.
    void Connect(std::string knownDamage, bool untouched);
    void Disconnect();
    void NoteFailure(int code, std::string_view message);

    sqlite3* _handle = nullptr;
    std::filesystem::path _file;
    std::string _schemaSql;
    std::filesystem::path _movedAside;
    bool _persistent = false;
    std::string _logTag;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
    // Statement handles now borrowing a compiled statement: the store cannot be replaced while any is.
    int _liveStatements = 0;
    // What a statement found damaged since the last recovery; empty when nothing was.
    std::string _damage;
};

} // namespace Engine
