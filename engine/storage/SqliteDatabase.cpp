#include "engine/storage/SqliteDatabase.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

namespace Engine
{

namespace
{

// Opening runs on the main thread at start-up: another program's lock is waited for only briefly.
constexpr int OpeningBusyTimeoutMs = 50;
// Afterwards each statement is one short transaction, so another writer is done well within this.
constexpr int BusyTimeoutMs = 200;

enum class OpenOutcome
{
    Ready,
    Damaged,     // the file is there but is no usable store of ours: move it aside
    ReadOnly,    // it reads, but no write succeeds this session: copy its values into memory, leave the file alone
    Unreadable,  // this connection may not read it (a WAL file in a read-only folder): try reading it unlocked
    Unavailable, // it cannot be used at all now: leave it alone
};

struct OpenAttempt
{
    sqlite3* Handle = nullptr; // open for Ready and ReadOnly
    OpenOutcome Outcome = OpenOutcome::Unavailable;
    std::string Reason;
};

int Primary(int code)
{
    return code & 0xff;
}

// A plain SQL error from our own statements means the file holds something else than a store of ours: an
// unsupported file format, or tables of another shape.
bool IsDamage(int code)
{
    return Primary(code) == SQLITE_NOTADB || Primary(code) == SQLITE_CORRUPT || Primary(code) == SQLITE_ERROR;
}

// How a failed read at opening is taken. Being refused (permission, lock, I/O) never counts as damage.
OpenOutcome ReadFailure(int code)
{
    if (IsDamage(code))
        return OpenOutcome::Damaged;
    switch (Primary(code))
    {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return OpenOutcome::Unreadable;
    default:
        return OpenOutcome::Unavailable;
    }
}

OpenAttempt Fail(sqlite3* handle, OpenOutcome outcome, std::string reason)
{
    sqlite3_close_v2(handle);
    return OpenAttempt{nullptr, outcome, std::move(reason)};
}

std::string ErrorText(sqlite3* handle, int code)
{
    if (handle != nullptr)
        return sqlite3_errmsg(handle);
    return sqlite3_errstr(code);
}

// Runs sql; a failure's message goes to reason, and the first column of the last row it returned to value.
int Exec(sqlite3* handle, const std::string& sql, std::string& reason, std::string* value = nullptr)
{
    char* message = nullptr;
    int code = sqlite3_exec(
        handle, sql.c_str(),
        [](void* out, int columns, char** values, char**)
        {
            if (out != nullptr && columns > 0 && values[0] != nullptr)
                *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        value, &message);
    if (code != SQLITE_OK)
        reason = message != nullptr ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    return code;
}

void PrepareConnection(sqlite3* handle)
{
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, OpeningBusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold the WAL into it: a damaged file is kept as it is.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Reads the header, the schema and every page, so damage shows at opening rather than at the first save. The full
// check, as the quick one does not compare indexes with their tables: a damaged index would first show at a keyed
// read, after the file had been written to.
OpenAttempt CheckReads(sqlite3* handle)
{
    std::string reason;
    std::string result;
    int code = Exec(handle, "PRAGMA integrity_check(1);", reason, &result);
    if (code != SQLITE_OK)
        return Fail(handle, ReadFailure(code), reason);
    if (result != "ok")
        return Fail(handle, OpenOutcome::Damaged, "integrity check: " + result);
    return OpenAttempt{handle, OpenOutcome::Ready, {}};
}

OpenAttempt TryOpen(const std::filesystem::path& file, std::string_view schemaSql)
{
    sqlite3* handle = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK)
        return Fail(handle, ReadFailure(code), ErrorText(handle, code));
    PrepareConnection(handle);

    // The checks come first and only read, so a file that turns out to be damaged is moved aside as it was.
    OpenAttempt read = CheckReads(handle);
    if (read.Outcome != OpenOutcome::Ready)
        return read;

    std::string reason;
    std::string userVersion;
    code = Exec(handle, "PRAGMA user_version;", reason, &userVersion);
    if (code != SQLITE_OK)
        return Fail(handle, ReadFailure(code), reason);
    // In one transaction, so a schema that does not fit is rolled back without a trace. Writing user_version back
    // unchanged is the write probe: a read-only file or folder, a full disk or another program's lock fails here.
    std::string schema = "BEGIN IMMEDIATE;" + std::string(schemaSql) +
                         "PRAGMA user_version = " + std::to_string(std::strtoll(userVersion.c_str(), nullptr, 10)) +
                         ";COMMIT;";
    code = Exec(handle, schema, reason);
    if (code != SQLITE_OK)
    {
        std::string ignored;
        Exec(handle, "ROLLBACK;", ignored);
        if (IsDamage(code))
            return Fail(handle, OpenOutcome::Damaged, reason);
        return OpenAttempt{handle, OpenOutcome::ReadOnly, reason};
    }

    // WAL keeps every commit atomic across a crash; FULL syncs each commit so a finished write is on disk.
    code = Exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", reason);
    if (code != SQLITE_OK)
    {
        if (IsDamage(code))
            return Fail(handle, OpenOutcome::Damaged, reason);
        return OpenAttempt{handle, OpenOutcome::ReadOnly, reason};
    }
    // A store that passed its checks: the last connection to close folds the WAL back into the file.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(handle, BusyTimeoutMs);
    return OpenAttempt{handle, OpenOutcome::Ready, {}};
}

// An immutable read needs no lock, journal or shared-memory file, so it works in a folder that cannot be written.
std::string ImmutableUri(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    std::string uri = "file://";
    for (unsigned char c : (error ? file : absolute).string())
    {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        uri += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return uri + "?mode=ro&immutable=1";
}

// Only ever read to copy the values into memory. Without locks a file another program is writing may look
// damaged, so nothing found here counts as damage.
OpenAttempt TryOpenUnlocked(const std::filesystem::path& file)
{
    sqlite3* handle = nullptr;
    int code = sqlite3_open_v2(ImmutableUri(file).c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK)
        return Fail(handle, OpenOutcome::Unavailable, ErrorText(handle, code));
    PrepareConnection(handle);
    OpenAttempt read = CheckReads(handle);
    if (read.Outcome != OpenOutcome::Ready)
        return OpenAttempt{nullptr, OpenOutcome::Unavailable, read.Reason};
    return OpenAttempt{handle, OpenOutcome::ReadOnly, {}};
}

// A fresh in-memory database with the schema, holding a copy of source's values when source is given.
// Null (with the reason) when that failed.
sqlite3* OpenMemory(std::string_view schemaSql, sqlite3* source, std::string& reason)
{
    sqlite3* memory = nullptr;
    int code = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK)
    {
        reason = ErrorText(memory, code);
        sqlite3_close_v2(memory);
        return nullptr;
    }
    sqlite3_extended_result_codes(memory, 1);
    if (source != nullptr)
    {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
        code = backup != nullptr ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
        int finished = sqlite3_backup_finish(backup);
        if (code != SQLITE_DONE || finished != SQLITE_OK)
        {
            reason = std::string("copying the values failed: ") + sqlite3_errmsg(memory);
            sqlite3_close_v2(memory);
            return nullptr;
        }
    }
    if (Exec(memory, "BEGIN IMMEDIATE;" + std::string(schemaSql) + "COMMIT;", reason) != SQLITE_OK)
    {
        sqlite3_close_v2(memory);
        return nullptr;
    }
    return memory;
}

// Header fields SQLite does not hold to the file format: it reads only the low byte of the schema format (offsets
// 44-47) and takes a write version above 2 (offset 18) for a read-only file, so every save would fail.
// Empty when they are fine or the file is too short or too foreign to tell (SQLite reports those itself).
std::string HeaderDamage(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[100] = {};
    in.read(reinterpret_cast<char*>(header), sizeof(header));
    if (in.gcount() != static_cast<std::streamsize>(sizeof(header)) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return {};
    if (header[18] > 2)
        return fmt::format("its header gives write version {}", header[18]);
    std::uint32_t schemaFormat = (std::uint32_t{header[44]} << 24) | (std::uint32_t{header[45]} << 16) |
                                 (std::uint32_t{header[46]} << 8) | std::uint32_t{header[47]};
    if (schemaFormat > 4)
        return fmt::format("its header gives schema format {}", schemaFormat);
    return {};
}

// A new folder for copies of the store, in the temp folder or else next to the file; empty when neither can be made.
std::filesystem::path ScratchFolder(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    for (const std::filesystem::path& parent : {error ? std::filesystem::path() : temp, file.parent_path()})
    {
        if (parent.empty())
            continue;
        std::string pattern = (parent / "birdtown-rollback-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            return pattern;
    }
    return {};
}

// A rollback journal left next to the file is played back into it at the first read. Whether that leaves a
// working store is tried on a copy in the temp folder, so a journal that damages the file is kept aside with the
// file as both were. Empty when the copy is fine or could not be tried.
std::string JournalDamage(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path journal = file.string() + "-journal";
    std::uintmax_t journalSize = std::filesystem::file_size(journal, error);
    if (error || journalSize == 0)
        return {};

    const std::filesystem::path folder = ScratchFolder(file);
    if (folder.empty())
        return {};
    const std::filesystem::path copy = folder / "store.db";
    std::string damage;
    if (std::filesystem::copy_file(file, copy, error) &&
        std::filesystem::copy_file(journal, copy.string() + "-journal", error))
    {
        const std::filesystem::path wal = file.string() + "-wal";
        if (std::filesystem::exists(wal, error))
            std::filesystem::copy_file(wal, copy.string() + "-wal", error);
        sqlite3* handle = nullptr;
        if (!error && sqlite3_open_v2(copy.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        {
            PrepareConnection(handle);
            OpenAttempt read = CheckReads(handle);
            sqlite3_close_v2(read.Handle);
            handle = nullptr;
            if (read.Outcome == OpenOutcome::Damaged)
                damage = "rolling back its journal leaves it damaged: " + read.Reason;
            else if (read.Outcome == OpenOutcome::Ready)
                damage = HeaderDamage(copy);
        }
        sqlite3_close_v2(handle);
    }
    std::filesystem::remove_all(folder, error);
    return damage;
}

// Damage SQLite would not report, or would make worse by reading the file.
std::string DamageBeforeOpening(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::exists(file.string() + "-journal", error))
        return JournalDamage(file);
    return HeaderDamage(file);
}

std::string UtcStamp()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

constexpr const char* JournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Renames the file and its journal files to one new name; nothing is deleted. Empty path (and the reason) when it
// failed.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& failure)
{
    std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::string target = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(target, error) || std::filesystem::exists(target + "-wal", error); ++n)
        target = base + "-" + std::to_string(n);

    std::filesystem::rename(file, target, error);
    if (error)
    {
        failure = error.message();
        return {};
    }
    for (const char* suffix : JournalSuffixes)
    {
        std::filesystem::path journal = file.string() + suffix;
        if (!std::filesystem::exists(journal, error))
            continue;
        std::filesystem::rename(journal, target + suffix, error);
        if (error)
        {
            // A stale journal next to a fresh file could be replayed into it, so the fresh file is not made.
            failure = journal.string() + ": " + error.message();
            return {};
        }
    }
    return target;
}

std::string QuotedName(std::string_view name)
{
    std::string quoted(1, '"');
    for (char c : name)
    {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    quoted.push_back('"');
    return quoted;
}

// Carries the rows of one table that still read from a damaged store into the fresh one, by a scan of the table
// itself (an index may be what is damaged), up to the first row that does not read. The columns are the fresh
// table's, so a row goes in only when the old table has them all.
int CarryOverTable(sqlite3* damaged, sqlite3* fresh, const std::string& table)
{
    sqlite3_stmt* info = nullptr;
    std::vector<std::string> columns;
    if (sqlite3_prepare_v2(fresh, ("PRAGMA table_info(" + QuotedName(table) + ");").c_str(), -1, &info, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(info) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
    sqlite3_finalize(info);
    if (columns.empty())
        return 0;
    std::string names;
    std::string values;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        if (i > 0)
        {
            names.push_back(',');
            values.push_back(',');
        }
        names.append(QuotedName(columns[i]));
        values.append(fmt::format("?{}", i + 1));
    }
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    int carried = 0;
    if (sqlite3_prepare_v2(damaged, ("SELECT " + names + " FROM " + QuotedName(table) + " NOT INDEXED;").c_str(), -1,
                           &select, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(
            fresh, ("INSERT OR IGNORE INTO " + QuotedName(table) + " (" + names + ") VALUES (" + values + ");").c_str(),
            -1, &insert, nullptr) == SQLITE_OK)
    {
        while (sqlite3_step(select) == SQLITE_ROW)
        {
            for (int i = 0; i < static_cast<int>(columns.size()); ++i)
                sqlite3_bind_value(insert, i + 1, sqlite3_column_value(select, i));
            if (sqlite3_step(insert) == SQLITE_DONE)
                carried += sqlite3_changes(fresh);
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    return carried;
}

// Carries what still reads from the moved-aside store into the fresh one, table by table of the fresh schema. It
// reads a copy in a scratch folder (a hot journal is played back into the copy), so the moved-aside files stay as
// they were. Best effort: the number of rows carried over.
int CarryOverRecords(const std::filesystem::path& movedAside, sqlite3* fresh)
{
    const std::filesystem::path folder = ScratchFolder(movedAside);
    if (folder.empty())
        return 0;
    std::error_code error;
    const std::filesystem::path copy = folder / "store.db";
    int carried = 0;
    if (std::filesystem::copy_file(movedAside, copy, error))
    {
        for (const char* suffix : JournalSuffixes)
            if (std::filesystem::exists(movedAside.string() + suffix, error))
                std::filesystem::copy_file(movedAside.string() + suffix, copy.string() + suffix, error);
        sqlite3* damaged = nullptr;
        if (sqlite3_open_v2(copy.c_str(), &damaged, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        {
            PrepareConnection(damaged);
            std::vector<std::string> tables;
            sqlite3_stmt* list = nullptr;
            if (sqlite3_prepare_v2(fresh,
                                   "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%';",
                                   -1, &list, nullptr) == SQLITE_OK)
                while (sqlite3_step(list) == SQLITE_ROW)
                    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
            sqlite3_finalize(list);
            std::string ignored;
            if (Exec(fresh, "BEGIN IMMEDIATE;", ignored) == SQLITE_OK)
            {
                for (const std::string& table : tables)
                    carried += CarryOverTable(damaged, fresh, table);
                if (Exec(fresh, "COMMIT;", ignored) != SQLITE_OK)
                {
                    Exec(fresh, "ROLLBACK;", ignored);
                    carried = 0;
                }
            }
        }
        sqlite3_close_v2(damaged);
    }
    std::filesystem::remove_all(folder, error);
    return carried;
}

} // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file, std::string_view schemaSql,
                                                     std::string_view logTag)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    auto database = std::unique_ptr<SqliteDatabase>(new SqliteDatabase(file, schemaSql, logTag));
    database->Connect(DamageBeforeOpening(file), true);
    return database;
}

SqliteDatabase::SqliteDatabase(std::filesystem::path file, std::string_view schemaSql, std::string_view logTag)
    : _file(std::move(file)), _schemaSql(schemaSql), _logTag(logTag)
{
}

void SqliteDatabase::Connect(std::string knownDamage, bool untouched)
{
    OpenAttempt attempt = knownDamage.empty() ? TryOpen(_file, _schemaSql)
                                              : OpenAttempt{nullptr, OpenOutcome::Damaged, std::move(knownDamage)};
    std::string reason;
    if (attempt.Outcome == OpenOutcome::Damaged)
    {
        std::string failure;
        std::filesystem::path movedAside = MoveAside(_file, failure);
        if (movedAside.empty())
        {
            Log::Error("[{}] Storage file {} is damaged ({}) and could not be moved aside ({}); values are kept in "
                       "memory for this session only",
                       _logTag, _file.string(), attempt.Reason, failure);
            _handle = OpenMemory(_schemaSql, nullptr, reason);
            return;
        }
        _movedAside = movedAside;
        std::string damage = std::move(attempt.Reason);
        attempt = TryOpen(_file, _schemaSql);
        int carried = attempt.Outcome == OpenOutcome::Ready ? CarryOverRecords(movedAside, attempt.Handle) : 0;
        // Damage found after opening is in a file this session has written to, so it is not called unchanged.
        Log::Error("[{}] Storage file {} is damaged ({}); it was moved to {}{} and a fresh store was started with the "
                   "{} record(s) that still read",
                   _logTag, _file.string(), damage, movedAside.string(), untouched ? " unchanged" : "", carried);
    }

    if (attempt.Outcome == OpenOutcome::Ready)
    {
        _handle = attempt.Handle;
        _persistent = true;
        return;
    }
    if (attempt.Outcome == OpenOutcome::Unreadable)
    {
        OpenAttempt unlocked = TryOpenUnlocked(_file);
        if (unlocked.Outcome == OpenOutcome::ReadOnly)
            attempt.Handle = unlocked.Handle;
        attempt.Outcome = unlocked.Outcome;
    }
    if (attempt.Outcome == OpenOutcome::ReadOnly)
    {
        _handle = OpenMemory(_schemaSql, attempt.Handle, reason);
        sqlite3_close_v2(attempt.Handle);
        if (_handle != nullptr)
        {
            Log::Error("[{}] Storage file {} cannot be written ({}); its values are shown, but nothing is saved this "
                       "session",
                       _logTag, _file.string(), attempt.Reason);
            return;
        }
        attempt.Reason += "; " + reason;
    }

    Log::Error("[{}] Cannot use storage file {} ({}); values are kept in memory for this session only", _logTag,
               _file.string(), attempt.Reason);
    _handle = OpenMemory(_schemaSql, nullptr, reason);
    if (_handle == nullptr)
        Log::Error("[{}] Could not open an in-memory store either ({})", _logTag, reason);
}

void SqliteDatabase::Disconnect()
{
    for (auto& [sql, statement] : _statements)
        sqlite3_finalize(statement);
    _statements.clear();
    sqlite3_close_v2(_handle);
    _handle = nullptr;
    _persistent = false;
}

SqliteDatabase::~SqliteDatabase()
{
    // The last connection to close folds the WAL back into the file.
    Disconnect();
}

void SqliteDatabase::NoteFailure(int code, std::string_view message)
{
    if (_persistent && _damage.empty() && IsDamage(code))
        _damage = message;
}

bool SqliteDatabase::RecoverFromDamage()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (_damage.empty() || _liveStatements > 0)
        return false;
    std::string damage = std::move(_damage);
    _damage.clear();
    // The damaged file is moved aside as it is now, without folding its WAL into it.
    sqlite3_db_config(_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Disconnect();
    Connect(std::move(damage), false);
    return true;
}

SqliteStatement SqliteDatabase::Statement(std::string_view sql)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Damage an earlier statement found is dealt with before the next one runs.
    RecoverFromDamage();
    std::string key(sql);
    auto found = _statements.find(key);
    if (found != _statements.end())
        return SqliteStatement(found->second, *this);
    if (_handle == nullptr)
        return SqliteStatement(nullptr, *this);

    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v3(_handle, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                  &statement, nullptr);
    if (code != SQLITE_OK)
    {
        const char* message = sqlite3_errmsg(_handle);
        Log::Error("[{}] Could not prepare a storage statement: {}", _logTag, message);
        NoteFailure(code, message);
        sqlite3_finalize(statement);
        return SqliteStatement(nullptr, *this);
    }
    _statements.emplace(std::move(key), statement);
    return SqliteStatement(statement, *this);
}

} // namespace Engine
