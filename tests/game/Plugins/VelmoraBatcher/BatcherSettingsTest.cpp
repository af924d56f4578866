// The settings asset: stored values are read, the unsupported compressed batch mode and a missing or
// broken asset fall back to the defaults with an error.
#include "Plugins/VelmoraBatcher/Data/SettingsProvider/BatcherSettings.h"

#include "engine/core/Log.h"
#include "engine/serialization/AssetDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using Velmora::Batcher::BatcherSettings;
using Velmora::Batcher::BatchMode;

namespace
{
class BatcherSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        _root = std::filesystem::temp_directory_path() / ("batcher-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root / "records");
    }
    void TearDown() override { std::filesystem::remove_all(_root); }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    void Write(const std::string& text) { std::ofstream(_root / "records" / "BatcherSettings.json") << text; }
    std::filesystem::path _root;
};
} // namespace

TEST_F(BatcherSettingsTest, ReadsTheAssetAndRefusesWhatItCannotMerge)
{
    struct Case
    {
        const char* text;
        bool enabled;
        bool error;
    };
    // Only the first text is accepted. Its enabled value differs from the default of true, which
    // proves that the asset was read. The last text is cut off, so its expected true can only be
    // the default.
    const Case cases[] = {
        {R"({"enabled": false, "batchMode": 0})", false, false},
        {R"({"enabled": true, "batchMode": 1})", true, true},
        {R"({"enabled": true, "batchMode": 7})", true, true},
        {R"({"enabled": )", true, true},
    };
    for (const Case& c : cases)
    {
        Write(c.text);
        // A new database for each text, so nothing loaded for an earlier case carries over.
        Engine::AssetDatabase assets(_root);
        Engine::LogCapture log;
        BatcherSettings settings = BatcherSettings::Load(assets);
        EXPECT_EQ(settings.enabled, c.enabled) << c.text;
        EXPECT_EQ(settings.batchMode, BatchMode::Default) << c.text;
        // Compared both ways: a valid asset must also stay silent.
        EXPECT_EQ(log.Contains("[VelmoraBatcher]"), c.error) << c.text;
    }
    std::filesystem::remove(_root / "records" / "BatcherSettings.json");
    Engine::AssetDatabase assets(_root);
    Engine::LogCapture log;
    EXPECT_TRUE(BatcherSettings::Load(assets).enabled);
    EXPECT_TRUE(log.Contains("[VelmoraBatcher]"));
}
