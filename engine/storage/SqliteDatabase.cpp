#include "engine/storage/SqliteDatabase.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

namespace Engine
{

namespace
{

enum class OpenOutcome
{
    Ready,
    Damaged,     // the file is there but is no usable store of ours: move it aside
    Unavailable, // the file cannot be opened or written at all: leave it alone
};

struct OpenAttempt
{
    sqlite3* Handle = nullptr;
    OpenOutcome Outcome = OpenOutcome::Unavailable;
    std::string Reason;
};

bool IsDamageCode(int code)
{
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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

OpenAttempt TryOpen(const std::string& name, int flags, std::string_view schemaSql)
{
    sqlite3* handle = nullptr;
    int code = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
    if (code != SQLITE_OK)
        return Fail(handle, IsDamageCode(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable,
                    ErrorText(handle, code));
    sqlite3_extended_result_codes(handle, 1);
    // Another store object or process on the same file waits briefly instead of failing at once.
    sqlite3_busy_timeout(handle, 5000);
    if (sqlite3_db_readonly(handle, "main") == 1)
        return Fail(handle, OpenOutcome::Unavailable, "the file is read-only");

    // The checks come first and only read, so a file that turns out to be damaged is moved aside as it was.
    // The first read of the header is here too, so a file that is no database at all fails at this step.
    char* message = nullptr;
    std::string checkResult;
    code = sqlite3_exec(
        handle, "PRAGMA quick_check(1);",
        [](void* out, int columns, char** values, char**)
        {
            if (columns > 0 && values[0] != nullptr)
                *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &checkResult, &message);
    if (code != SQLITE_OK || checkResult != "ok")
    {
        std::string reason = code != SQLITE_OK ? (message != nullptr ? message : sqlite3_errstr(code))
                                               : "integrity check: " + checkResult;
        sqlite3_free(message);
        return Fail(handle, code == SQLITE_OK || IsDamageCode(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable,
                    reason);
    }

    // In one transaction, so a schema that does not fit is rolled back without a trace.
    std::string schema = "BEGIN IMMEDIATE;" + std::string(schemaSql) + "COMMIT;";
    code = sqlite3_exec(handle, schema.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK)
    {
        std::string reason = message != nullptr ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        sqlite3_exec(handle, "ROLLBACK;", nullptr, nullptr, nullptr);
        // A plain SQL error here means the file holds tables of another shape than ours.
        bool damaged = IsDamageCode(code) || (code & 0xff) == SQLITE_ERROR;
        return Fail(handle, damaged ? OpenOutcome::Damaged : OpenOutcome::Unavailable, reason);
    }

    // WAL keeps every commit atomic across a crash; FULL syncs each commit so a finished write is on disk.
    code = sqlite3_exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, &message);
    if (code != SQLITE_OK)
    {
        std::string reason = message != nullptr ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        return Fail(handle, IsDamageCode(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable, reason);
    }
    return OpenAttempt{handle, OpenOutcome::Ready, {}};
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

// Renames the file and its journal files to one new name; nothing is deleted. Empty path when it failed.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view logTag)
{
    std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::string target = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(target, error) || std::filesystem::exists(target + "-wal", error); ++n)
        target = base + "-" + std::to_string(n);

    std::filesystem::rename(file, target, error);
    if (error)
    {
        Log::Error("[{}] Could not move the damaged file {} aside: {}", logTag, file.string(), error.message());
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
            Log::Error("[{}] Could not move {} aside: {}", logTag, journal.string(), error.message());
            return {};
        }
    }
    return target;
}

} // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file, std::string_view schemaSql,
                                                     std::string_view logTag)
{
    const int fileFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    OpenAttempt attempt = TryOpen(file.string(), fileFlags, schemaSql);
    std::filesystem::path movedAside;
    if (attempt.Outcome == OpenOutcome::Damaged)
    {
        Log::Error("[{}] Storage file {} is damaged ({})", logTag, file.string(), attempt.Reason);
        movedAside = MoveAside(file, logTag);
        if (!movedAside.empty())
        {
            Log::Error("[{}] Moved the damaged file to {} (kept as it was) and started a fresh store", logTag,
                       movedAside.string());
            attempt = TryOpen(file.string(), fileFlags, schemaSql);
        }
    }
    if (attempt.Outcome == OpenOutcome::Ready)
    {
        auto database = std::unique_ptr<SqliteDatabase>(new SqliteDatabase(attempt.Handle, file, true, logTag));
        database->_movedAside = movedAside;
        return database;
    }

    Log::Error("[{}] Cannot use storage file {} ({}); values are kept in memory for this session only", logTag,
               file.string(), attempt.Reason);
    OpenAttempt memory = TryOpen(":memory:", fileFlags, schemaSql);
    if (memory.Outcome != OpenOutcome::Ready)
        Log::Error("[{}] Could not open an in-memory store either ({})", logTag, memory.Reason);
    auto database = std::unique_ptr<SqliteDatabase>(new SqliteDatabase(memory.Handle, file, false, logTag));
    database->_movedAside = movedAside;
    return database;
}

SqliteDatabase::SqliteDatabase(sqlite3* handle, std::filesystem::path file, bool persistent, std::string_view logTag)
    : _handle(handle), _file(std::move(file)), _persistent(persistent), _logTag(logTag)
{
}

SqliteDatabase::~SqliteDatabase()
{
    for (auto& [sql, statement] : _statements)
        sqlite3_finalize(statement);
    // The last connection to close folds the WAL back into the file.
    sqlite3_close_v2(_handle);
}

SqliteStatement SqliteDatabase::Statement(std::string_view sql)
{
    std::string key(sql);
    auto found = _statements.find(key);
    if (found != _statements.end())
        return SqliteStatement(found->second, _logTag);
    if (_handle == nullptr)
        return SqliteStatement(nullptr, _logTag);

    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v3(_handle, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                  &statement, nullptr);
    if (code != SQLITE_OK)
    {
        Log::Error("[{}] Could not prepare a storage statement: {}", _logTag, sqlite3_errmsg(_handle));
        sqlite3_finalize(statement);
        return SqliteStatement(nullptr, _logTag);
    }
    _statements.emplace(std::move(key), statement);
    return SqliteStatement(statement, _logTag);
}

} // namespace Engine
