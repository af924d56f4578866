#pragma once
// Stand-in for the key-value save package: JSON values (records, booleans) stored whole under string keys in
// "savekit.db" in the data folder. Each save is one committed transaction before it returns, so a crash leaves
// the old or the new value, never a mix. One per installation: the app makes it, the game's save service forwards
// to it. Main thread only.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{
class DataPaths;
class SqliteDatabase;
} // namespace Engine

namespace Platform
{

class KeyValueSaveStore
{
public:
    static constexpr const char* FileName = "savekit.db";

    // Creates the data folder when needed. A damaged file is moved aside and a fresh store begins (also when a save
    // finds the damage later: the save then goes to the fresh store); a file that reads but cannot be written
    // (read-only, full disk, locked by another program) has its values copied into memory, so saved progress shows
    // while nothing is saved this session; when the folder cannot be used, values are kept in memory for this
    // session (each logged once).
    explicit KeyValueSaveStore(const Engine::DataPaths& paths);
    // The store in the given database file (its folder must exist).
    explicit KeyValueSaveStore(const std::filesystem::path& file);
    ~KeyValueSaveStore();
    KeyValueSaveStore(const KeyValueSaveStore&) = delete;
    KeyValueSaveStore& operator=(const KeyValueSaveStore&) = delete;

    // Replaces what is stored under key. False (logged) when the value cannot be written; the old value stays.
    bool SaveJson(std::string_view key, const nlohmann::json& value);
    // The stored value; empty (logged) when the key is missing or its stored text is not valid JSON (or nests
    // deeper than Engine::JsonText::MaxDepth). A bad value is left in place, so nothing is lost by reading it.
    std::optional<nlohmann::json> LoadJson(std::string_view key) const;

    bool KeyExists(std::string_view key) const;
    // Removes key and its value; true also when there was nothing to remove.
    bool Delete(std::string_view key);
    // Moves the stored text under `from` to `to` in one transaction, unread, so even a value that is not valid
    // JSON can be kept aside. False (logged) when `from` holds nothing, `to` is taken, or the write failed;
    // nothing changes then.
    bool RenameKey(std::string_view from, std::string_view to);

    // Any type nlohmann::json converts (bool, numbers, strings, containers, types with to_json/from_json).
    template <typename T> bool Save(std::string_view key, const T& value)
    {
        nlohmann::json json;
        try
        {
            json = value;
        }
        catch (const nlohmann::json::exception& error)
        {
            LogConversionFailure(key, error.what());
            return false;
        }
        return SaveJson(key, json);
    }

    // Empty (logged) also when the stored value does not read as T; the value is left in place.
    template <typename T> std::optional<T> Load(std::string_view key) const
    {
        std::optional<nlohmann::json> json = LoadJson(key);
        if (!json)
            return std::nullopt;
        try
        {
            return json->get<T>();
        }
        catch (const nlohmann::json::exception& error)
        {
            LogConversionFailure(key, error.what());
            return std::nullopt;
        }
    }

    bool IsPersistent() const;
    std::filesystem::path MovedAsideFile() const;

private:
    static void LogConversionFailure(std::string_view key, std::string_view reason);

    std::unique_ptr<Engine::SqliteDatabase> _database;
};

} // namespace Platform
