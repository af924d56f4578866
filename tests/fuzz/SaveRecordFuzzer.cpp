// The player record as the game reads it at start: the input is put, unread, in the save store under the
// record's key (as a damaged or edited file would leave it), then PlayerLocalDataManager loads it. Whatever
// it ends up holding must save and read back the same.
#include "FuzzContent.h"
#include "SilentLog.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"

#include "engine/storage/SqliteDatabase.h"
#include "platform/savekit/KeyValueSaveStore.h"

#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "[SaveRecordFuzzer] %s\n", what);
    std::abort();
}

struct Stores
{
    Platform::KeyValueSaveStore Store;
    // A second connection to the same file, for writing text the store itself would never write.
    std::unique_ptr<Engine::SqliteDatabase> Raw;

    explicit Stores(const std::filesystem::path& file)
        : Store(file), Raw(Engine::SqliteDatabase::Open(file, "SELECT key, value FROM entries LIMIT 0;", "Fuzz"))
    {
        if (!Store.IsPersistent() || !Raw->IsPersistent())
            Fail("the store file cannot be used");
    }
};

Stores& Get()
{
    static Stores stores(Fuzz::FuzzContent::Get().Root() / Platform::KeyValueSaveStore::FileName);
    return stores;
}

// Leaves the store holding `text` under the record's key and nothing else.
void PutRecord(Engine::SqliteDatabase& raw, const std::string& text)
{
    if (!raw.Statement("DELETE FROM entries;").Run())
        Fail("the store cannot be emptied");
    Engine::SqliteStatement insert = raw.Statement("INSERT INTO entries (key, value) VALUES (?1, ?2);");
    if (!insert.Bind(1, PlayerLocalDataManager::PLAYER_LOCAL_DATA) || !insert.Bind(2, text) || !insert.Run())
        Fail("the record cannot be put in the store");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Stores& stores = Get();
    PutRecord(*stores.Raw, std::string(reinterpret_cast<const char*>(data), size));

    SaveLoadService service;
    service.Construct(stores.Store);
    PlayerLocalDataManager manager;
    manager.Construct(service);
    manager.SaveData();
    std::optional<PlayerLocalData> stored = service.Load<PlayerLocalData>(PlayerLocalDataManager::PLAYER_LOCAL_DATA);
    if (!stored)
        Fail("the record saved after loading does not read back");
    if (nlohmann::json(*stored) != nlohmann::json(manager.Data()))
        Fail("the record saved after loading reads back different");
    return 0;
}
