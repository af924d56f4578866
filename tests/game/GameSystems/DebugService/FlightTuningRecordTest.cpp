/*
 * Checks how flight tuning values are loaded from a JSON record, with defaults in code behind
 * them. The fixture writes the record into a temporary content folder and loads it through a real
 * asset database. The last test loads the built-in content instead.
 */
#include "GameSystems/DebugService/FlightTuningRecord.h"
#include "engine/storage/StorageTestSupport.h"

#include "engine/core/Log.h"
#include "engine/runtime/ContentDirectory.h"
#include "engine/serialization/AssetDatabase.h"

#include <gtest/gtest.h>

namespace
{

class FlightTuningRecordTest : public ::testing::Test
{
protected:
    void Write(const std::string& text)
    {
        std::filesystem::path file = _content.Path() / "records" / "FlightTuning.json";
        std::filesystem::create_directories(file.parent_path());
        StorageTestSupport::WriteFile(file, text);
    }

    // Must stay declared before the asset database, whose initialiser reads this folder's path.
    StorageTestSupport::TempFolder _content;
    Engine::AssetDatabase _assets{_content.Path()};
};

TEST_F(FlightTuningRecordTest, ContentOverridesTheFieldsItNamesAndTheRestKeepTheCodeDefaults)
{
    Write(R"({"type": "FlightTuningRecord", "BoostFlySpeed": 14.5})");
    FlightTuningRecord tuning = FlightTuningRecord::Load(_assets);
    EXPECT_FLOAT_EQ(tuning.BoostFlySpeed, 14.5f);
    EXPECT_FLOAT_EQ(tuning.FlySpeed, 5.0f);
    EXPECT_FLOAT_EQ(tuning.BoostMargin, 2.5f);
}

TEST_F(FlightTuningRecordTest, AMissingOrBadAssetFliesAtTheDefaultsAndSaysSo)
{
    // The cases are no file, a value of the wrong type, a misspelled field name and another
    // record's type. The null case has to come first, because later rounds leave a file behind.
    const char* bad[] = {nullptr, R"({"type": "FlightTuningRecord", "FlySpeed": "fast"})",
                         R"({"type": "FlightTuningRecord", "FlySped": 6})", R"({"type": "ItemIdRecord"})"};
    for (const char* text : bad)
    {
        if (text != nullptr)
            Write(text);
        // Each round rewrites the same path, so the cache is emptied to make the load read the new
        // text.
        _assets.ClearCache();
        Engine::LogCapture log;
        FlightTuningRecord tuning = FlightTuningRecord::Load(_assets);
        EXPECT_FLOAT_EQ(tuning.FlySpeed, 5.0f) << (text ? text : "missing");
        EXPECT_FLOAT_EQ(tuning.BoostFlySpeed, 10.0f);
        EXPECT_TRUE(log.Contains("records/FlightTuning")) << (text ? text : "missing");
    }
}

TEST(FlightTuningRecordContentTest, TheShippedAssetLoadsCleanly)
{
    Engine::AssetDatabase assets(Engine::BuiltInContentDirectory());
    Engine::LogCapture log;
    FlightTuningRecord tuning = FlightTuningRecord::Load(assets);
    // A failed load also returns the defaults, so the values alone would not prove success; the
    // silent log does.
    EXPECT_FALSE(log.Contains("FlightTuning"));
    EXPECT_FLOAT_EQ(tuning.FlySpeed, FlightTuningRecord{}.FlySpeed);
}

} // namespace
