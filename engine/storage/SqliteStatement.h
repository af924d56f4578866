#pragma once
// One use of a prepared SQLite statement that its SqliteDatabase keeps cached: bind, step, read columns.
// The database owns the compiled statement; this handle only borrows it and resets it (clearing bindings)
// when it goes out of scope, so no read snapshot or lock outlives the call. A failure is reported to the database,
// which deals with a damaged file once no handle is left. Same thread as its database.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace Engine
{

class SqliteDatabase;

class SqliteStatement
{
public:
    enum class StepResult
    {
        Row,
        Done,
        Error,
    };

    // statement may be null (it failed to prepare); every call then fails and logs nothing more.
    SqliteStatement(sqlite3_stmt* statement, SqliteDatabase& database);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    bool IsValid() const { return _statement != nullptr; }

    // Parameters are numbered from 1, as in the SQL text (?1, ?2 ...). False when binding failed.
    bool Bind(int index, std::string_view text);
    bool Bind(int index, std::int64_t value);
    bool Bind(int index, double value);

    // Error is logged under the owner's tag; the statement then needs no further reset by the caller.
    StepResult Step();
    // Steps a statement that returns no rows; true when it ran to the end.
    bool Run();

    // Column reads of the current row; columns are numbered from 0.
    bool IsNull(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    sqlite3_stmt* _statement = nullptr;
    // Null once moved from.
    SqliteDatabase* _database = nullptr;
};

} // namespace Engine
