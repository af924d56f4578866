/*
 * Exercises record lookup end to end: a fixture writes a master list and record assets as JSON
 * into a temporary content folder, starts a runtime on it and instantiates a scene object that
 * carries the service. The tests then ask that one service for records by type, by id or by both.
 * Registered class names link the JSON to the test classes, and differing points values tell the
 * combo assets apart. The files have to be on disk before the first lookup, so SetUp writes them
 * before it starts the runtime.
 */
#include "GameSystems/RecordService/RecordService.h"
#include "GameSystems/RecordService/RecordLoader.h"
#include "engine/storage/StorageTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>

namespace
{

class TestComboRecord : public Record
{
public:
    int points = 0;
    // Handles the base fields first, then the one added here. The Broken asset spells its key
    // pointz, which this method does not name, and is expected to be rejected.
    void Serialize(Engine::Archive& archive) override
    {
        Record::Serialize(archive);
        archive.Field("points", points);
    }
};

// Adds no field, so its points still pass through the Serialize of TestComboRecord. It shows that
// a lookup by the base type also finds derived records.
class TestSpecialComboRecord final : public TestComboRecord
{
};

class TestAvatarRecord final : public Record
{
};

// Neither registered below nor named by an asset, so lookups of this type have to come back empty.
class TestAbsentRecord final : public Record
{
};

} // namespace

BIRDTOWN_REGISTER_RECORD(TestComboRecord)
BIRDTOWN_REGISTER_RECORD(TestSpecialComboRecord)
BIRDTOWN_REGISTER_RECORD(TestAvatarRecord)

namespace
{

class RecordServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ten paths, in the order that lookups must follow. Missing gets no file below; without it
        // and Broken, Deep and Huge, six records can load.
        WriteAsset("records/MasterRecord",
                   {{"Records",
                     {"records/Combo/Slam", "records/Combo/Blank", "records/Combo/Spaced", "records/Combo/Broken",
                      "records/Combo/Special", "records/Avatar/First", "records/Combo/SlamAgain",
                      "records/Combo/Missing", "records/Combo/Deep", "records/Combo/Huge"}}});
        WriteAsset("records/Combo/Slam", {{"type", "TestComboRecord"}, {"points", 1}});
        WriteAsset("records/Combo/Blank", {{"type", "TestComboRecord"}, {"customId", "   "}, {"points", 2}});
        WriteAsset("records/Combo/Spaced", {{"type", "TestComboRecord"}, {"customId", " x "}, {"points", 3}});
        WriteAsset("records/Combo/Broken", {{"type", "TestComboRecord"}, {"pointz", 4}});
        // A list nested 300000 deep, far past the 128 levels that the expected log message names.
        WriteText("records/Combo/Deep", "{\"type\": \"TestComboRecord\", \"points\": " + std::string(300000, '[') +
                                            std::string(300000, ']') + "}");
        // 3000000000 is above 2147483647, the largest 32-bit int, so it does not fit in points.
        WriteText("records/Combo/Huge", R"({"type": "TestComboRecord", "points": 3000000000})");
        WriteAsset("records/Combo/Special",
                   {{"type", "TestSpecialComboRecord"}, {"customId", "special"}, {"points", 5}});
        WriteAsset("records/Avatar/First", {{"type", "TestAvatarRecord"}});
        WriteAsset("records/Combo/SlamAgain", {{"type", "TestComboRecord"}, {"customId", "Slam"}, {"points", 6}});

        Engine::RuntimeOptions options;
        options.ContentDirectory = _content.Path().string();
        _runtime = std::make_unique<Engine::Runtime>(options, &_clock);
        nlohmann::json document = {
            {"objects",
             {{{"id", 1},
               {"name", "Records"},
               {"components", {{{"type", "RecordService"}, {"masterRecord", "records/MasterRecord"}}}}}}}};
        Engine::Scene& scene = _runtime->Scenes().PersistentScene();
        _runtime->Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(document, "test.json", scene, nullptr, _runtime->Assets());
        _runtime->Behaviours().EndBatch(roots);
        Service = roots.front()->GetComponent<RecordService>();
    }

    void WriteAsset(const std::string& path, const nlohmann::json& content) { WriteText(path, content.dump()); }
    void WriteText(const std::string& path, const std::string& text)
    {
        // The extension is added here, so callers pass the same bare paths as the master list
        // uses.
        std::filesystem::path file = _content.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        StorageTestSupport::WriteFile(file, text);
    }

    StorageTestSupport::TempFolder _content;
    Engine::ManualClock _clock;
    // Declared after the folder and the clock, so it is destroyed before them; the clock has to
    // outlive the runtime that was given its address.
    std::unique_ptr<Engine::Runtime> _runtime;
    RecordService* Service = nullptr;
};

// A customId of three spaces counts as blank and gives way to the asset name, while " x " keeps
// its outer spaces. First has no customId at all and also takes the last part of its path.
TEST_F(RecordServiceTest, IdIsTheCustomIdAsWrittenOrTheAssetNameWhenBlank)
{
    EXPECT_EQ(Service->GetRecord<TestComboRecord>("Blank")->points, 2);
    EXPECT_EQ(Service->GetRecord<TestComboRecord>(" x ")->points, 3);
    EXPECT_EQ(Service->GetRecord<TestAvatarRecord>()->Id(), "First");
}

TEST_F(RecordServiceTest, LookupsFollowTheListOrderAndFindDerivedKinds)
{
    EXPECT_EQ(Service->GetRecord<TestComboRecord>()->points, 1);
    // Two records with one id: the earlier wins.
    EXPECT_EQ(Service->GetRecord<TestComboRecord>("Slam")->points, 1);
    EXPECT_EQ(Service->GetRecord<TestComboRecord>("special")->points, 5);
    EXPECT_EQ(Service->GetRecord<TestSpecialComboRecord>()->points, 5);

    // Broken would have been 4, so the gap between 3 and 5 is the rejected asset. The derived
    // record takes its place by list order, and the duplicate id does not drop SlamAgain from the
    // full list.
    std::vector<int> points;
    for (TestComboRecord* record : Service->GetAllRecords<TestComboRecord>())
        points.push_back(record->points);
    EXPECT_EQ(points, (std::vector<int>{1, 2, 3, 5, 6}));
}

TEST_F(RecordServiceTest, FailedLookupsAreLoggedAndReturnNothing)
{
    Engine::LogCapture log;
    EXPECT_EQ(Service->GetRecord<TestComboRecord>("slam"), nullptr) << "ids compare case-sensitively";
    EXPECT_TRUE(log.Contains("[RecordService] No Record as TestComboRecord or missing record with ID: slam"));
    EXPECT_EQ(Service->GetRecord<TestAbsentRecord>(), nullptr);
    EXPECT_TRUE(log.Contains("[RecordService] No Record of type TestAbsentRecord was found"));
    EXPECT_TRUE(Service->GetAllRecords<TestAbsentRecord>().empty());
    EXPECT_TRUE(log.Contains("[RecordService] No Records of type TestAbsentRecord were found"));
}

TEST_F(RecordServiceTest, BadRecordAssetsAreLoggedAndLeftOut)
{
    // Opened before the first lookup of this test, so that messages logged during that lookup are
    // caught.
    Engine::LogCapture log;
    EXPECT_EQ(Service->GetAllRecords<Record>().size(), 6u);
    EXPECT_TRUE(log.Contains("[RecordLoader] Record 'records/Combo/Broken' was not loaded"));
    EXPECT_TRUE(log.Contains("[RecordLoader] Record 'records/Combo/Missing' was not loaded"));
    EXPECT_TRUE(log.Contains("[RecordLoader] Record 'records/Combo/Deep' was not loaded"));
    EXPECT_TRUE(log.Contains("Deep.json nests objects and lists deeper than 128 levels"));
    EXPECT_TRUE(log.Contains("[RecordLoader] Record 'records/Combo/Huge' was not loaded"));
    EXPECT_TRUE(log.Contains("field 'points': 3000000000 is outside -2147483648..2147483647"));
}

} // namespace
