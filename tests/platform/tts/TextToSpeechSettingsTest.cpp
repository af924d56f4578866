/*
 * Checks where the speech settings come from and what their errors reveal. The environment wins
 * over the JSON file, a plain http address is refused, and error texts must not contain the key.
 * The steps build on one another, as variables set early stay set later.
 */
#include "platform/tts/TextToSpeechSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
class TextToSpeechSettingsTest : public ::testing::Test
{
protected:
    // The process id keeps test processes running at the same time off each other's file.
    std::filesystem::path Config =
        std::filesystem::temp_directory_path() / ("birdtown-tts-" + std::to_string(::getpid()) + ".json");
    void SetUp() override
    {
        // Variables inherited from the shell would override the file.
        unsetenv("BIRDTOWN_TTS_API_KEY");
        unsetenv("BIRDTOWN_TTS_URL");
    }
    void TearDown() override
    {
        unsetenv("BIRDTOWN_TTS_API_KEY");
        unsetenv("BIRDTOWN_TTS_URL");
        std::filesystem::remove(Config);
    }
};
} // namespace

TEST_F(TextToSpeechSettingsTest, TheKeyComesFromTheEnvironmentOrTheLocalFileAndIsNeverInAnError)
{
    std::string error;
    EXPECT_FALSE(Platform::TextToSpeechSettings::Load(Config.string(), error));
    EXPECT_NE(error.find("BIRDTOWN_TTS_API_KEY"), std::string::npos);

    // The temporary stream closes at the end of this statement, so Load reads the complete text.
    std::ofstream(Config) << R"({"baseUrl": "https://tts.example", "apiKey": "file-key-123"})";
    auto fromFile = Platform::TextToSpeechSettings::Load(Config.string(), error);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->ApiKey, "file-key-123");

    setenv("BIRDTOWN_TTS_API_KEY", "env-key-456", 1);
    EXPECT_EQ(Platform::TextToSpeechSettings::Load(Config.string(), error)->ApiKey, "env-key-456");

    setenv("BIRDTOWN_TTS_URL", "http://tts.example", 1);
    error.clear();
    EXPECT_FALSE(Platform::TextToSpeechSettings::Load(Config.string(), error)) << "plain http is refused";
    EXPECT_EQ(error.find("env-key-456"), std::string::npos);

    // The key stands before the syntax error, where a message quoting the input could repeat it.
    std::ofstream(Config) << R"({"apiKey": "file-key-123", broken)";
    error.clear();
    EXPECT_FALSE(Platform::TextToSpeechSettings::Load(Config.string(), error));
    EXPECT_EQ(error.find("file-key-123"), std::string::npos) << error;
}
