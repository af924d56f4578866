/*
 * Runs PlayerLocalDataManager over a real SQLite-backed store in a temporary folder and checks
 * what it holds in memory, which events it raises and what reaches the file. Start() stands for a
 * new process: it rebuilds store, service and manager over the same file, so state passes between
 * starts through storage alone. Stored(), AllEntries() and StoreRawText() go around the manager to
 * inspect or plant records. The later tests damage, lock or kill the writer of that file and check
 * that the record survives. Tests that touch the file behind the store's back mostly call Stop()
 * first.
 */
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "engine/storage/StorageTestSupport.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"
#include "platform/savekit/KeyValueSaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <random>

namespace
{

// The manager's record lives under this key, and a record kept aside gets a key that begins with
// the same text.
constexpr const char* Key = "PlayerData";

class PlayerLocalDataManagerTest : public ::testing::Test
{
protected:
    std::filesystem::path DbFile() const { return _folder->Path() / Platform::KeyValueSaveStore::FileName; }

    // Tears down in the reverse of the order of use: the manager works through the service, which
    // was constructed on the store. It calls neither SaveData() nor Dispose(), so a change that
    // was not saved before is lost, as in a killed process.
    void Stop()
    {
        _manager.reset();
        _service.reset();
        _store.reset();
    }

    // An empty data folder for the next case of a table.
    void FreshFolder()
    {
        // The store has to let go of its file before the folder under it is replaced.
        Stop();
        _folder = std::make_unique<StorageTestSupport::TempFolder>();
    }

    // A fresh process's view: a new store, service and manager over the same file.
    PlayerLocalDataManager& Start(const nlohmann::json& sceneData = nlohmann::json::object())
    {
        _manager.reset();
        _service.reset();
        // The new store is built before the assignment destroys the previous one, so for a moment
        // both are open on the file. A test that needs the file closed first has to call Stop()
        // itself.
        _store = std::make_unique<Platform::KeyValueSaveStore>(DbFile());
        _service = std::make_unique<SaveLoadService>();
        _service->Construct(*_store);
        _manager = std::make_unique<PlayerLocalDataManager>();
        nlohmann::json data = sceneData;
        Engine::SerializationContext context;
        Engine::JsonArchive archive(Engine::Archive::Mode::Read, data, context);
        // The scene fields are read before Construct, because Construct loads the record and has
        // to know by then whether the debug money replaces the loaded amount.
        _manager->Serialize(archive);
        _manager->Construct(*_service);
        return *_manager;
    }

    // Reads through a second store, so it shows what is in the file and not what the manager holds
    // in memory. A missing record comes back as JSON null, on which value() throws, so its absence
    // cannot pass for a default.
    nlohmann::json Stored() const
    {
        Platform::KeyValueSaveStore reader(DbFile());
        return reader.LoadJson(Key).value_or(nlohmann::json());
    }

    void StoreRawText(const std::string& key, const std::string& text)
    {
        // Opening a store first creates the entries table that the INSERT below needs in a fresh
        // folder. The text then goes in through plain SQLite, so it need not be valid JSON.
        Platform::KeyValueSaveStore make(DbFile());
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(DbFile().c_str(), &handle), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2);", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and the length -1 means up
        // to the terminating zero.
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        sqlite3_finalize(statement);
        sqlite3_close(handle);
    }

    // Every key of the store with its raw text.
    std::map<std::string, std::string> AllEntries() const
    {
        std::map<std::string, std::string> entries;
        sqlite3* handle = nullptr;
        sqlite3_open(DbFile().c_str(), &handle);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT key, value FROM entries;", -1, &statement, nullptr);
        // The column pointers are valid only until the next step, so both texts are copied into
        // the map at once.
        while (sqlite3_step(statement) == SQLITE_ROW)
            entries[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        sqlite3_finalize(statement);
        sqlite3_close(handle);
        return entries;
    }

    // Members are destroyed from last to first, so the manager, service and store are gone before
    // the folder.
    std::unique_ptr<StorageTestSupport::TempFolder> _folder = std::make_unique<StorageTestSupport::TempFolder>();
    std::unique_ptr<Platform::KeyValueSaveStore> _store;
    std::unique_ptr<SaveLoadService> _service;
    std::unique_ptr<PlayerLocalDataManager> _manager;
};

TEST_F(PlayerLocalDataManagerTest, FirstStartStoresANewRecordAtOnce)
{
    PlayerLocalDataManager& manager = Start();
    const PlayerLocalData& data = manager.Data();
    EXPECT_EQ(data.Money, 1000);
    EXPECT_EQ(data.AvatarIndex, -1);
    EXPECT_EQ(data.Language, -1);
    EXPECT_TRUE(data.SoundEnabled);
    EXPECT_EQ(data.SelectedSkin, SkinType::Default);
    nlohmann::json stored = Stored();
    // Each fallback differs from the expected value, so a field missing from the stored record
    // fails the check. No save was requested; the start itself wrote the record.
    EXPECT_EQ(stored.value("Money", 0), 1000);
    EXPECT_EQ(stored.value("Language", 0), -1);
    EXPECT_TRUE(stored.value("SoundEnabled", false));
}

TEST_F(PlayerLocalDataManagerTest, NamedChangesRaiseTheirEventsAndSaveTheWholeRecord)
{
    // One operation with what it must cause: how many times each event is raised, whether the
    // record is written, and a check of the changed field.
    struct Case
    {
        const char* Name;
        std::function<void(PlayerLocalDataManager&)> Change;
        int DataChanged;
        int QuestComplete;
        int SkinChanged;
        bool Saves;
        std::function<bool(const PlayerLocalData&)> Applied;
    };
    // The rows pin down exceptions to the usual one event plus a save. ChangeLanguage,
    // SaveHighScore, ClaimItemSkin and SaveData store without raising OnDataChanged, while
    // ChangeMoney raises it without storing.
    const std::vector<Case> cases = {
        {"RateUsShown", [](auto& m) { m.RateUsShown(); }, 1, 0, 0, true, [](auto& d) { return d.RateUsShown; }},
        {"SoundToggle", [](auto& m) { m.SoundToggle(false); }, 1, 0, 0, true, [](auto& d) { return !d.SoundEnabled; }},
        {"Spin", [](auto& m) { m.Spin(); }, 1, 0, 0, true, [](auto& d) { return d.SpinIndex == 1; }},
        {"ChangeWeaponsUnlocked", [](auto& m) { m.ChangeWeaponsUnlocked(7); }, 1, 0, 0, true,
         [](auto& d) { return d.UnlockedWeapons.count(7) == 1; }},
        {"ChangeQuestCompleted", [](auto& m) { m.ChangeQuestCompleted("q1"); }, 1, 1, 0, true,
         [](auto& d) { return d.CompletedQuests.count("q1") == 1; }},
        {"ChangeCurrentSkin", [](auto& m) { m.ChangeCurrentSkin(SkinType::Gold); }, 1, 0, 1, true,
         [](auto& d) { return d.SelectedSkin == SkinType::Gold; }},
        {"TryToAddPurchasedInApp", [](auto& m) { m.TryToAddPurchasedInApp("noads"); }, 1, 0, 0, true,
         [](auto& d) { return d.PurchasedInApps.count("noads") == 1; }},
        {"TryToAddGrantedMoneyPack", [](auto& m) { m.TryToAddGrantedMoneyPack("cash1"); }, 1, 0, 0, true,
         [](auto& d) { return d.GrantedMoneyPacks.count("cash1") == 1; }},
        {"ChangeLanguage", [](auto& m) { m.ChangeLanguage(3); }, 0, 0, 0, true,
         [](auto& d) { return d.Language == 3; }},
        {"SaveHighScore", [](auto& m) { m.SaveHighScore(99); }, 0, 0, 0, true,
         [](auto& d) { return d.HighScore == 99; }},
        {"SetItemSkin", [](auto& m) { m.SetItemSkin("gun", "gold"); }, 1, 0, 0, true,
         [](auto& d) { return d.ActiveItemSkins.at("gun") == "gold"; }},
        {"ClaimItemSkin", [](auto& m) { m.ClaimItemSkin("gold"); }, 0, 0, 0, true,
         [](auto& d) { return d.ClaimedItemSkins == std::vector<std::string>{"gold"}; }},
        {"SaveData", [](auto& m) { m.SaveData(); }, 0, 0, 0, true, [](auto&) { return true; }},
        {"ChangeMoney", [](auto& m) { m.ChangeMoney(-30); }, 1, 0, 0, false, [](auto& d) { return d.Money == 1020; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each case gets its own folder, since a record left by the previous case would shift the
        // expected amounts.
        FreshFolder();
        PlayerLocalDataManager& manager = Start();
        // An unsaved money change first: a saving operation must store it too, as the record is stored whole.
        manager.ChangeMoney(50);
        int dataChanged = 0, questComplete = 0, skinChanged = 0;
        // Subscribing after the preparatory ChangeMoney(50) keeps that call's own event out of the
        // counts.
        manager.OnDataChanged.Subscribe([&] { ++dataChanged; });
        manager.OnQuestComplete.Subscribe([&](const std::string&) { ++questComplete; });
        manager.OnSkinChanged = [&](SkinType) { ++skinChanged; };
        c.Change(manager);
        EXPECT_EQ(dataChanged, c.DataChanged);
        EXPECT_EQ(questComplete, c.QuestComplete);
        EXPECT_EQ(skinChanged, c.SkinChanged);
        EXPECT_TRUE(c.Applied(manager.Data()));
        // For a saving case the file equals the whole record in memory. For ChangeMoney(-30),
        // memory holds 1000 + 50 - 30 = 1020 while the file still has 1000, so the two differ.
        EXPECT_EQ(Stored() == nlohmann::json(manager.Data()), c.Saves);
        EXPECT_EQ(Stored().value("Money", 0), c.Saves ? 1050 : 1000);
    }
}

TEST_F(PlayerLocalDataManagerTest, RepeatedChangesFollowTheirOwnRules)
{
    PlayerLocalDataManager& manager = Start();
    manager.ChangeQuestCompleted("q1");
    manager.TryToAddGrantedMoneyPack("cash1");
    manager.ClaimItemSkin("gold");
    // The unsaved 5 is a probe: the stored amount becomes 1005 only if the repeated quest below
    // saves the record.
    manager.ChangeMoney(5);

    int dataChanged = 0, questComplete = 0;
    manager.OnDataChanged.Subscribe([&] { ++dataChanged; });
    manager.OnQuestComplete.Subscribe([&](const std::string&) { ++questComplete; });
    // A quest completed again still raises both events and saves; the set keeps one copy.
    manager.ChangeQuestCompleted("q1");
    EXPECT_EQ(questComplete, 1);
    EXPECT_EQ(dataChanged, 1);
    EXPECT_EQ(Stored().value("Money", 0), 1005);
    EXPECT_EQ(manager.Data().CompletedQuests.size(), 1u);

    // A pack or skin already there changes nothing at all: no event, no save.
    manager.ChangeMoney(5);
    // The money change just made raised OnDataChanged itself, so the counter starts again from
    // zero. Memory now holds 1010, and a stored 1005 below shows that neither repeated call saved.
    dataChanged = 0;
    manager.TryToAddGrantedMoneyPack("cash1");
    manager.ClaimItemSkin("gold");
    EXPECT_EQ(dataChanged, 0);
    EXPECT_EQ(Stored().value("Money", 0), 1005);
    EXPECT_EQ(manager.Data().ClaimedItemSkins.size(), 1u);
    EXPECT_TRUE(manager.ItemSkinClaimed("gold"));
    EXPECT_FALSE(manager.TryGetItemSkinId("gun").has_value());
}

TEST_F(PlayerLocalDataManagerTest, MoneyReachesStorageWithTheNextSaveOrWhenTheContainerDisposes)
{
    // Killed before any save: the change is lost, and the stored record is the earlier one.
    Start().ChangeMoney(50);
    // Start() drops the previous manager without Dispose(), which is what loses the 50.
    EXPECT_EQ(Start().Data().Money, 1000);

    // A later named save keeps it.
    PlayerLocalDataManager& saved = Start();
    saved.ChangeMoney(50);
    // Spin() is an unrelated change; it carries the money along because the record is written
    // whole.
    saved.Spin();
    EXPECT_EQ(Start().Data().Money, 1050);

    // Quitting (the container's dispose list) keeps it too.
    PlayerLocalDataManager& quitting = Start();
    quitting.ChangeMoney(25);
    quitting.Dispose();
    // The stored 1050 from the step before plus 25 gives 1075.
    EXPECT_EQ(Start().Data().Money, 1075);
}

TEST_F(PlayerLocalDataManagerTest, OlderRecordsLoadWithNewFieldsAtTheirFirstStartValues)
{
    {
        Platform::KeyValueSaveStore store(DbFile());
        // The planted record lacks most fields and has one that the manager does not know; neither
        // may make it count as unreadable. The inner scope closes this store before Start() opens
        // its own.
        ASSERT_TRUE(store.SaveJson(Key, {{"Money", 42}, {"CompletedQuests", {"a", "b"}}, {"FieldFromLater", 1}}));
    }
    // The reference points into the current manager, so it must not be used after another Start()
    // or Stop().
    const PlayerLocalData& data = Start().Data();
    EXPECT_EQ(data.Money, 42);
    EXPECT_EQ(data.CompletedQuests, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(data.AvatarIndex, -1);
    EXPECT_EQ(data.Language, -1);
    EXPECT_TRUE(data.SoundEnabled);
}

TEST_F(PlayerLocalDataManagerTest, UnreadableRecordIsKeptAsideBeforeANewOneIsStored)
{
    struct Case
    {
        const char* Name;
        std::string Text;
    };
    // The texts fail at different points: the first is not valid JSON, the second parses but Money
    // is a string, and the third is valid JSON without being an object.
    const Case cases[] = {
        {"cut short", "{\"Money\": 5000, \"Unlocked"},
        {"field of the wrong kind", "{\"Money\": \"lots\", \"SpinIndex\": 3}"},
        {"not an object", "[1, 2, 3]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        FreshFolder();
        StoreRawText(Key, c.Text);
        Engine::LogCapture log;
        PlayerLocalDataManager& manager = Start();
        EXPECT_EQ(manager.Data().Money, 1000);
        EXPECT_TRUE(log.Contains("[PlayerLocalDataManager] The stored player record could not be read; it was kept"));
        std::map<std::string, std::string> entries = AllEntries();
        // One entry is the text kept aside, the other the new record under the normal key.
        ASSERT_EQ(entries.size(), 2u);
        // Calling rfind with position 0 can match at the start of the key only, which makes it a
        // prefix test.
        auto aside = std::find_if(entries.begin(), entries.end(),
                                  [](const auto& e) { return e.first.rfind("PlayerData.corrupt-", 0) == 0; });
        ASSERT_NE(aside, entries.end());
        EXPECT_EQ(aside->second, c.Text) << "the old text must be kept exactly";
        EXPECT_EQ(Stored().value("Money", 0), 1000);
    }
}

TEST_F(PlayerLocalDataManagerTest, DeveloperMoneyOverridesTheLoadedMoneyWithoutSavingIt)
{
    // Leaves a stored record with Money 1000 and SpinIndex 1, so the next start shows that the
    // override replaces the money alone.
    Start().Spin();
    PlayerLocalDataManager& manager = Start({{"_useDebugData", true}, {"_debugMoney", 3000}});
    EXPECT_EQ(manager.Data().Money, 3000);
    EXPECT_EQ(manager.Data().SpinIndex, 1);
    // Dispose() is the call that writes unsaved money on quitting, so it is the one that could let
    // the 3000 slip into the file.
    manager.Dispose();
    EXPECT_EQ(Stored().value("Money", 0), 1000);
}

TEST_F(PlayerLocalDataManagerTest, ResetStoresAFirstStartRecord)
{
    PlayerLocalDataManager& manager = Start();
    manager.Spin();
    manager.ChangeQuestCompleted("q1");
    manager.ResetData();
    EXPECT_EQ(manager.Data().SpinIndex, 0);
    // A default-constructed PlayerLocalData is the first-start record, and comparing whole objects
    // also catches a field that the reset forgets.
    EXPECT_EQ(Stored(), nlohmann::json(PlayerLocalData{}));
}

// Lists the database files that were moved aside. SQLite's companion files ending in -wal and -shm
// are left out, so a database moved together with them still counts once.
std::vector<std::string> MovedAsideFiles(const StorageTestSupport::TempFolder& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : folder.FileNames())
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
            names.push_back(name);
    return names;
}

TEST_F(PlayerLocalDataManagerTest, ARecordTheStoreCannotWriteIsShownAndTheFileIsLeftAlone)
{
    Start().ChangeMoney(500);
    // ChangeMoney() does not save, so the 1500 has to be written explicitly. _manager is the one
    // that Start() has just created.
    _manager->SaveData();
    Stop();
    // Another program holds the write lock, so this session cannot save.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(DbFile().c_str(), &holder), SQLITE_OK);
    // The exclusive transaction keeps others from writing, yet the record must still load, as the
    // 1500 below shows.
    StorageTestSupport::Exec(holder, "BEGIN EXCLUSIVE;");
    {
        Engine::LogCapture log;
        PlayerLocalDataManager& manager = Start();
        EXPECT_EQ(manager.Data().Money, 1500);
        manager.Spin();
        // Stopping inside the log's scope also captures what closing the session reports. The
        // message must appear once in total and not again for each failed save.
        Stop();
        EXPECT_EQ(log.Count("nothing is saved this session"), 1);
        EXPECT_FALSE(log.Contains("Could not save"));
    }
    // The lock is released before Stored() opens the file again.
    StorageTestSupport::Exec(holder, "ROLLBACK;");
    sqlite3_close(holder);
    EXPECT_TRUE(MovedAsideFiles(*_folder).empty());
    EXPECT_EQ(Stored().value("Money", 0), 1500);
    // The fallback -1 differs from the stored 0, so this proves that the record is there and that
    // the blocked Spin() did not reach it.
    EXPECT_EQ(Stored().value("SpinIndex", -1), 0);
}

TEST_F(PlayerLocalDataManagerTest, AStoreWhoseHeaderRefusesEverySaveIsMovedAsideAndSavingWorksAgain)
{
    Start().ChangeMoney(500);
    _manager->SaveData();
    // The store is closed before its header byte is changed directly in the file.
    Stop();
    // A write version above 2 makes SQLite take the file for read-only.
    StorageTestSupport::SetByte(DbFile(), 18, 0x03);
    Engine::LogCapture log;
    PlayerLocalDataManager& manager = Start();
    // The record still reads from the file moved aside, so it is carried into the fresh store.
    EXPECT_EQ(manager.Data().Money, 1500);
    manager.Spin();
    Stop();
    EXPECT_FALSE(log.Contains("Could not save"));
    EXPECT_EQ(MovedAsideFiles(*_folder).size(), 1u);
    // The fallback is 0, so a 1 can only come from the Spin() saved into the fresh store.
    EXPECT_EQ(Stored().value("SpinIndex", 0), 1);
}

TEST_F(PlayerLocalDataManagerTest, TheWholeRecordIsStoredAgainWhenTheStoreReplacedADamagedFileWhileRunning)
{
    PlayerLocalDataManager& manager = Start();
    manager.ChangeMoney(500);
    // Saves the 500 as well, so at this point the manager has nothing unsaved.
    manager.Spin();
    // The store stays open here, unlike in the test before, so the damage has to be noticed during
    // the session and not at the next start.
    StorageTestSupport::DamageUnderOpenStore(DbFile());
    Engine::LogCapture log;
    // Nothing changed since the last save, yet the fresh store must not be left without the record.
    manager.Dispose();
    EXPECT_TRUE(log.Contains("is damaged"));
    // The store is closed before the folder is listed and the record is read back.
    Stop();
    EXPECT_EQ(MovedAsideFiles(*_folder).size(), 1u);
    EXPECT_EQ(Stored().value("Money", 0), 1500);
    EXPECT_EQ(Stored().value("SpinIndex", 0), 1);
}

// A record whose fields must agree: a save mixing two versions would break the agreement.
void SaveConsistentRecords(PlayerLocalDataManager& manager, const std::function<void()>& firstSaveDone)
{
    // The loop has no end of its own; the writer runs until its process is killed.
    for (int counter = 1;; ++counter)
    {
        manager.Data().HighScore = counter;
        // Both the length and the letter follow from the counter. Counter 1 gives 200 strings of
        // 'b', counter 49 gives 5000, and counter 50 drops back to 100, so neighbouring records
        // differ in size and content.
        manager.Data().ClaimedItemSkins.assign(static_cast<size_t>(counter % 50 + 1) * 100,
                                               std::string(40, static_cast<char>('a' + counter % 26)));
        // The direct writes through Data() are not saved by themselves; Spin() stores them with
        // the whole record.
        manager.Spin();
        if (counter == 1)
            firstSaveDone();
    }
}

TEST_F(PlayerLocalDataManagerTest, ProcessKilledWhileSavingLeavesTheOldOrTheNewRecord)
{
    // A random seed varies the moment of the kill between runs.
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        // No open database may cross the fork.
        Stop();
        // Start() is called inside the writer's function, so the database is opened by the process
        // that will be killed. The first-save signal ensures that a record exists before the kill.
        StorageTestSupport::KillWriterMidway([&](const std::function<void()>& firstSaveDone)
                                             { SaveConsistentRecords(Start(), firstSaveDone); },
                                             std::chrono::milliseconds(60), random);

        Engine::LogCapture log;
        const PlayerLocalData& data = Start().Data();
        EXPECT_FALSE(log.Contains("could not be read")) << "the record was broken by the kill";
        // At least one complete save has happened, so a SpinIndex of 0 would mean that the record
        // was lost and created anew.
        EXPECT_GE(data.SpinIndex, 1);
        // Spins of earlier rounds carry over; within a round the high score counts the saves.
        EXPECT_EQ(data.ClaimedItemSkins.size(), static_cast<size_t>(data.HighScore % 50 + 1) * 100);
        // With HighScore 27, for example, the list must hold 2800 strings of 'b'; any other length
        // or letter means that two versions were mixed.
        EXPECT_EQ(data.ClaimedItemSkins.front(), std::string(40, static_cast<char>('a' + data.HighScore % 26)));
        // A second entry would be a record kept aside as unreadable.
        EXPECT_EQ(AllEntries().size(), 1u);
    }
}

} // namespace
