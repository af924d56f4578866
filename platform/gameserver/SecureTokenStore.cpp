#include "platform/gameserver/SecureTokenStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

namespace
{

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

// Makes `file` (and the database's side files, which SQLite creates with the file's mode) owner-only
// before anything is written into it.
void PrepareOwnerOnly(const std::filesystem::path& file)
{
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, OwnerOnly);
    if (fd < 0)
    {
        Engine::Log::Error("[SecureTokenStore] Could not create the token file; tokens stay in memory");
        return;
    }
    if (::fchmod(fd, OwnerOnly) != 0)
        Engine::Log::Error("[SecureTokenStore] Could not make the token file owner-only");
    ::close(fd);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
    {
        std::filesystem::path side = file;
        side += suffix;
        ::chmod(side.c_str(), OwnerOnly);
    }
}

std::filesystem::path FileIn(const Engine::DataPaths& paths)
{
    paths.EnsureRoot();
    return paths.File(SecureTokenStore::FileName);
}

} // namespace

SecureTokenStore::SecureTokenStore(const Engine::DataPaths& paths) : SecureTokenStore(FileIn(paths)) {}

SecureTokenStore::SecureTokenStore(const std::filesystem::path& file) : _file(file)
{
    PrepareOwnerOnly(_file);
    _store = std::make_unique<Engine::PreferenceStore>(_file);
    // A damaged file is replaced by a fresh one, which must be owner-only too.
    PrepareOwnerOnly(_file);
}

SecureTokenStore::~SecureTokenStore() = default;

std::string SecureTokenStore::GetString(std::string_view key) const
{
    return _store->GetString(key);
}

bool SecureTokenStore::SetString(std::string_view key, std::string_view value)
{
    return _store->SetString(key, value);
}

bool SecureTokenStore::HasKey(std::string_view key) const
{
    return _store->HasKey(key);
}

bool SecureTokenStore::DeleteKey(std::string_view key)
{
    return _store->DeleteKey(key);
}

bool SecureTokenStore::Save()
{
    return _store->Save();
}

} // namespace Platform
