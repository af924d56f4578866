/*
 * Runs one use of a prepared statement: parameters go in through Bind, Step or Run executes, and
 * the column readers copy values out of the current row. Constructor and destructor keep the
 * database's _liveStatements count, which holds back replacement of the store while a handle is
 * alive. Step passes failures to NoteFailure, whereas a failed bind is just logged.
 */
#include "engine/storage/SqliteStatement.h"

#include "engine/core/Log.h"
#include "engine/storage/SqliteDatabase.h"

#include <sqlite3.h>

namespace Engine
{

SqliteStatement::SqliteStatement(sqlite3_stmt* statement, SqliteDatabase& database)
    : _statement(statement), _database(&database)
{
    // Counted even when the statement is null, because the destructor decrements for any handle
    // that still has a database.
    ++_database->_liveStatements;
}

SqliteStatement::~SqliteStatement()
{
    // A moved-from handle has no database. Its place in the count went to the new handle, so
    // decrementing here would count one use twice.
    if (_database == nullptr)
        return;
    --_database->_liveStatements;
    if (_statement == nullptr)
        return;
    sqlite3_reset(_statement);
    // sqlite3_reset keeps the bound values; without this call the next user of the cached
    // statement would inherit them.
    sqlite3_clear_bindings(_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _statement(other._statement), _database(other._database)
{
    other._statement = nullptr;
    other._database = nullptr;
}

namespace
{
bool CheckBind(int code, sqlite3_stmt* statement, std::string_view logTag)
{
    if (code == SQLITE_OK)
        return true;
    Log::Error("[{}] Could not bind a statement parameter: {}", logTag, sqlite3_errmsg(sqlite3_db_handle(statement)));
    return false;
}
} // namespace

bool SqliteStatement::Bind(int index, std::string_view text)
{
    if (_statement == nullptr)
        return false;
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view may point at a
    // temporary.
    return CheckBind(sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
                     _statement, _database->_logTag);
}

bool SqliteStatement::Bind(int index, std::int64_t value)
{
    if (_statement == nullptr)
        return false;
    return CheckBind(sqlite3_bind_int64(_statement, index, static_cast<sqlite3_int64>(value)), _statement,
                     _database->_logTag);
}

bool SqliteStatement::Bind(int index, double value)
{
    if (_statement == nullptr)
        return false;
    return CheckBind(sqlite3_bind_double(_statement, index, value), _statement, _database->_logTag);
}

SqliteStatement::StepResult SqliteStatement::Step()
{
    if (_statement == nullptr)
        return StepResult::Error;
    int code = sqlite3_step(_statement);
    if (code == SQLITE_ROW)
        return StepResult::Row;
    if (code == SQLITE_DONE)
        return StepResult::Done;
    // The message lives in memory SQLite owns and may overwrite on later calls, so it is logged
    // and noted before the reset.
    const char* message = sqlite3_errmsg(sqlite3_db_handle(_statement));
    Log::Error("[{}] Storage statement failed ({}): {}", _database->_logTag, code, message);
    _database->NoteFailure(code, message);
    // A failed statement inside an explicit transaction leaves it open; autocommit statements roll back themselves.
    sqlite3_reset(_statement);
    return StepResult::Error;
}

bool SqliteStatement::Run()
{
    StepResult result;
    do
    {
        // Rows are discarded, but stepping goes on until Done so that the statement finishes its
        // work.
        result = Step();
    } while (result == StepResult::Row);
    return result == StepResult::Done;
}

bool SqliteStatement::IsNull(int column) const
{
    return _statement == nullptr || sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::ColumnInt64(int column) const
{
    return _statement == nullptr ? 0 : static_cast<std::int64_t>(sqlite3_column_int64(_statement, column));
}

double SqliteStatement::ColumnDouble(int column) const
{
    return _statement == nullptr ? 0.0 : sqlite3_column_double(_statement, column);
}

std::string SqliteStatement::ColumnText(int column) const
{
    if (_statement == nullptr)
        return {};
    // The order matters: reading the text may convert the value to UTF-8, and the byte count then
    // describes the converted form. Using that count keeps embedded zero bytes.
    const unsigned char* text = sqlite3_column_text(_statement, column);
    int size = sqlite3_column_bytes(_statement, column);
    if (text == nullptr || size <= 0)
        return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

} // namespace Engine
