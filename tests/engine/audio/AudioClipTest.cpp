/*
 * Loads sound clips from a folder on disk, both through AudioClip::Load and through a clip field
 * of a JsonArchive. Each test gets its own temporary folder, writes generated or damaged WAV files
 * there and then opens an AssetDatabase on it. Both ways of loading take asset paths without the
 * .wav ending.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"
#include "engine/serialization/AssetDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Engine;

namespace
{
class AudioClipTest : public ::testing::Test
{
protected:
    std::filesystem::path Root;

    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real path only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "birdtown-audio-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Root = pattern;
        std::filesystem::create_directories(Root / "sounds");
    }
    void TearDown() override
    {
        // With an error_code, remove_all reports a failed removal there instead of throwing out of
        // TearDown.
        std::error_code error;
        std::filesystem::remove_all(Root, error);
    }
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(Root / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Mono at 4000 frames per second, so 2000 frames last 0.5 s and 400 last 0.1 s.
    static std::vector<uint8_t> Wav(int frames)
    {
        DecodedAudio audio;
        audio.Channels = 1;
        audio.Frequency = 4000;
        audio.Samples.assign(static_cast<size_t>(frames), int16_t{100});
        return WavCodec::Encode(audio);
    }
};
} // namespace

TEST_F(AudioClipTest, ClipsLoadByPathOnceAndNameTheFileWhenTheyCannot)
{
    WriteFile("sounds/Beep.wav", Wav(2000));
    // Begins like a WAV file but ends after seven bytes: the file is found, yet can not be
    // decoded.
    WriteFile("sounds/Broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    AssetDatabase assets(Root);
    std::string error;
    AudioClipPtr beep = AudioClip::Load(assets, "sounds/Beep", error);
    ASSERT_NE(beep, nullptr) << error;
    EXPECT_EQ(beep->GetName(), "Beep");
    EXPECT_EQ(beep->AssetPath(), "sounds/Beep");
    EXPECT_FLOAT_EQ(beep->Length(), 0.5f);
    EXPECT_EQ(AudioClip::Load(assets, "sounds/Beep", error), beep) << "loads of one file share the clip";

    EXPECT_EQ(AudioClip::Load(assets, "sounds/Missing", error), nullptr);
    EXPECT_NE(error.find("no sound file 'sounds/Missing'"), std::string::npos) << error;
    EXPECT_EQ(AudioClip::Load(assets, "sounds/Broken", error), nullptr);
    EXPECT_NE(error.find("sounds/Broken.wav"), std::string::npos) << error;
    // A path that climbs out of the asset folder gives no clip.
    EXPECT_EQ(AudioClip::Load(assets, "../outside", error), nullptr);

    EXPECT_EQ(AudioClip::Create("empty", DecodedAudio{1, 1000, {}}), nullptr);
}

TEST_F(AudioClipTest, ClipFieldsFailTheLoadForAMissingFileButOnlyLogADamagedOne)
{
    WriteFile("sounds/Beep.wav", Wav(400));
    WriteFile("sounds/Broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    AssetDatabase assets(Root);
    SerializationContext context;
    context.File = "test.json";
    context.Assets = &assets;

    // Wraps the value in a node of its own and reads it back as a clip field. The context is
    // shared, so the asset folder and the file name in messages stay the same between calls.
    auto read = [&](nlohmann::json value)
    {
        nlohmann::json node = {{"clip", value}};
        JsonArchive archive(Archive::Mode::Read, node, context);
        AudioClipPtr clip;
        archive.Field("clip", clip);
        return clip;
    };
    EXPECT_NE(read("sounds/Beep"), nullptr);
    // A JSON null is a valid empty reference, unlike the missing file and the number below, which
    // throw.
    EXPECT_EQ(read(nullptr), nullptr);
    EXPECT_THROW(read("sounds/Missing"), SerializationError);
    EXPECT_THROW(read(12), SerializationError);
    LogCapture log;
    EXPECT_EQ(read("sounds/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("[AudioClip] test.json"));

    nlohmann::json written;
    JsonArchive writer(Archive::Mode::Write, written, context);
    AudioClipPtr beep = read("sounds/Beep");
    writer.Field("clip", beep);
    // Writing stores the asset path, the same text that read accepts.
    EXPECT_EQ(written["clip"], "sounds/Beep");
}
