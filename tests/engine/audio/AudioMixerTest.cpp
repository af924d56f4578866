/*
 * Checks the mixer's JSON parsing, its gain calculation and its loading through AudioSystem. The
 * parser tests take inline text and need no runtime; the last test uses the runtime fixture and
 * loads a mixer by its content path. Volumes are set in decibels through exposed parameter names
 * and read back as linear gain on a group. Refused data gives an error text, while bad references
 * given to AudioSystem give null and a log line.
 */
#include "support/RuntimeFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// The text must be valid JSON, since parse throws on bad syntax; faults in the content come back
// as null with a reason in error.
std::unique_ptr<AudioMixer> Parse(const char* text, std::string& error)
{
    return AudioMixer::FromJson("test", nlohmann::json::parse(text), error);
}
} // namespace

TEST(AudioMixerTest, ExposedParameterDrivesItsGroupAndEveryChildHearsIt)
{
    std::string error;
    auto mixer = Parse(R"({"groups": [{"name": "Master"}, {"name": "Sounds", "parent": "Master", "volume": -6.0206}],
                           "exposed": [{"name": "MasterVolume", "group": "Master"}]})",
                       error);
    ASSERT_TRUE(mixer) << error;
    AudioMixerGroup* sounds = mixer->FindGroup("Sounds");
    ASSERT_NE(sounds, nullptr);
    // Gain is 10^(dB / 20), so -6.0206 dB is 0.5.
    EXPECT_NEAR(sounds->Gain(), 0.5f, 1e-4f);

    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -40.0f));
    EXPECT_FLOAT_EQ(*mixer->GetFloat("MasterVolume"), -40.0f);
    // The parent's -40 dB is a factor of 0.01 and multiplies the child's own 0.5.
    EXPECT_NEAR(sounds->Gain(), 0.5f * 0.01f, 1e-6f);

    // -80 dB is silence; values beyond the range are held at its ends.
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -200.0f));
    EXPECT_FLOAT_EQ(*mixer->GetFloat("MasterVolume"), -80.0f);
    // The formula alone would leave 0.0001 at -80 dB, so the exact zero shows that the bottom of
    // the range is treated as silence.
    EXPECT_EQ(sounds->Gain(), 0.0f);
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", 50.0f));
    EXPECT_FLOAT_EQ(*mixer->GetFloat("MasterVolume"), 20.0f);

    EXPECT_TRUE(mixer->ClearFloat("MasterVolume"));
    // Master has no volume in the data, so clearing brings it back to 0 dB.
    EXPECT_FLOAT_EQ(*mixer->GetFloat("MasterVolume"), 0.0f);

    EXPECT_FALSE(mixer->SetFloat("NoSuchParameter", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("NoSuchParameter"));
}

TEST(AudioMixerTest, MalformedDataIsRefusedWithAReason)
{
    struct Case
    {
        const char* Data;
        const char* Expected;
    };
    // Expected is a fragment of the message. The second "A" has a valid parent, so its repeated
    // name is what gets refused.
    const Case cases[] = {
        {R"({})", "non-empty \"groups\""},
        {R"({"groups": []})", "non-empty \"groups\""},
        {R"({"groups": [{"volume": 0}]})", "needs a \"name\""},
        {R"({"groups": [{"name": "A"}, {"name": "A", "parent": "A"}]})", "listed twice"},
        {R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}]})", "parent not listed"},
        {R"({"groups": [{"name": "A"}, {"name": "B"}]})", "only the first group"},
        {R"({"groups": [{"name": "A", "volume": "loud"}]})", "decibels"},
        {R"({"groups": [{"name": "A"}], "exposed": [{"name": "V", "group": "B"}]})", "unknown group"},
        {R"({"groups": [{"name": "A"}], "exposed": [{"name": "V"}]})", "needs a \"name\" and a \"group\""},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(Parse(c.Data, error)) << c.Data;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Data << " gave: " << error;
    }
}

class AudioSystemMixerTest : public TestSupport::RuntimeFixture
{
};

TEST_F(AudioSystemMixerTest, GameMixerLoadsOnceFromContentAndBadReferencesAreReported)
{
    AudioSystem& audio = AudioSystem::Of(Runtime);
    AudioMixer* mixer = audio.LoadMixer("audio/GameMixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(audio.LoadMixer("audio/GameMixer"), mixer);
    EXPECT_TRUE(mixer->GetFloat("MasterVolume"));
    EXPECT_EQ(audio.ResolveGroup({"audio/GameMixer", "Sounds"}), mixer->FindGroup("Sounds"));
    // An empty group name means the mixer's master group; a wholly empty reference gives null.
    EXPECT_EQ(audio.ResolveGroup({"audio/GameMixer", ""}), mixer->MasterGroup());
    EXPECT_EQ(audio.ResolveGroup({}), nullptr);

    LogCapture log;
    EXPECT_EQ(audio.ResolveGroup({"audio/GameMixer", "Nope"}), nullptr);
    EXPECT_TRUE(log.Contains("has no group 'Nope'"));
    EXPECT_EQ(audio.LoadMixer("audio/Missing"), nullptr);
    // Repeated on purpose: the failure gives null again but is logged once.
    EXPECT_EQ(audio.LoadMixer("audio/Missing"), nullptr);
    EXPECT_EQ(log.Count("Mixer 'audio/Missing'"), 1);
}
