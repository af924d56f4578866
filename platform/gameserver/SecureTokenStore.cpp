#include "platform/gameserver/SecureTokenStore.h"

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PreferenceStore.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

namespace
{

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

// Opens `file` itself, never what a link in its place points at; a link there is not ours and is
// replaced by a file of our own, so the tokens never land in (or chmod) a file elsewhere.
int OpenOwnFile(const std::filesystem::path& file, int flags)
{
    int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, OwnerOnly);
    if (fd < 0 && errno == ELOOP)
    {
        Engine::Log::Warning("[SecureTokenStore] A link stood where the token file belongs; it is replaced");
        if (::unlink(file.c_str()) == 0)
            fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, OwnerOnly);
    }
    return fd;
}

// Makes `file` (and the database's side files, which SQLite creates with the file's mode) owner-only
// before anything is written into it.
void PrepareOwnerOnly(const std::filesystem::path& file)
{
    int fd = OpenOwnFile(file, O_RDWR | O_CREAT);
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
        // Only side files that exist; SQLite makes the others with the main file's mode.
        int sideFd = ::open(side.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (sideFd < 0 && errno == ELOOP)
            ::unlink(side.c_str());
        if (sideFd >= 0)
        {
            (void)::fchmod(sideFd, OwnerOnly);
            ::close(sideFd);
        }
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
