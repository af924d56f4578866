#pragma once
// The engine's preference store: int, float and string values under string keys in "preferences.db" in the data
// folder. Every Set and Delete is its own committed transaction, on disk before it returns, so a value survives a
// kill at any later point and Save() only reports whether the store is backed by its file.
// The app owns one instance (the container binds it); main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class DataPaths;
class SqliteDatabase;

class PreferenceStore
{
public:
    static constexpr const char* FileName = "preferences.db";

    // Creates the data folder when needed. A damaged file is moved aside and a fresh store begins; a file that reads
    // but cannot be written (read-only, full disk, locked by another program) has its values copied into memory, so
    // they show while nothing is saved this session; when the folder cannot be used the store keeps values in
    // memory for this session (each logged once).
    explicit PreferenceStore(const DataPaths& paths);
    // The store in the given database file (its folder must exist).
    explicit PreferenceStore(const std::filesystem::path& file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Setting a key replaces its value and its type. False (and a log line) when the write failed; the old
    // value is then kept.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // The stored value, or defaultValue when the key is missing or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes are already on disk when Set returns; true when the store is backed by its file.
    bool Save();

    // False while the store runs in memory because its file could not be written or used.
    bool IsPersistent() const;
    // Where a damaged file was last moved (at opening or when a statement found the damage); empty when none was.
    std::filesystem::path MovedAsideFile() const;

private:
    enum class ValueKind : int
    {
        Int = 1,
        Float = 2,
        String = 3,
    };

    template <typename Binder> bool Write(std::string_view key, ValueKind kind, const Binder& bindValue);

    std::unique_ptr<SqliteDatabase> _database;
};

} // namespace Engine
