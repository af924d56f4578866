#pragma once
// Login tokens of the game server, kept apart from the plain preferences in "tokens.db", a file
// only its owner may read or write (0600, checked and tightened at every opening). Same get,
// set and delete calls as the preference store; values are never logged. Main thread only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
class DataPaths;
class PreferenceStore;
} // namespace Engine

namespace Platform
{

class SecureTokenStore
{
public:
    static constexpr const char* FileName = "tokens.db";

    explicit SecureTokenStore(const Engine::DataPaths& paths);
    explicit SecureTokenStore(const std::filesystem::path& file);
    ~SecureTokenStore();
    SecureTokenStore(const SecureTokenStore&) = delete;
    SecureTokenStore& operator=(const SecureTokenStore&) = delete;

    std::string GetString(std::string_view key) const;
    bool SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    // Every write is already on disk; true when the store is backed by its file.
    bool Save();

    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    std::unique_ptr<Engine::PreferenceStore> _store;
};

} // namespace Platform
