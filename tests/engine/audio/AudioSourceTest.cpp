/*
 * Plays generated clips through AudioSource components and checks the clock of the source and the
 * voice that AudioSystem keeps for it. Calls on a source change its state at once, while the voice
 * is brought up to date by a frame, so the tests run a frame before they inspect a voice. The
 * fixture's runtime is headless and uses the null output, which needs no sound card. The last test
 * is apart from this: it starts a windowed runtime in a child process and judges what that prints.
 */
#include "support/RuntimeFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Engine;

namespace
{
// 1000 frames per second keeps times exact in the checks.
AudioClipPtr MakeClip(float seconds, int channels = 1)
{
    DecodedAudio audio;
    audio.Channels = channels;
    audio.Frequency = 1000;
    // The frame count is cut to a whole number before it is multiplied by the channels, so the
    // clip never ends in part of a frame. Half a second in stereo gives 500 frames and 1000
    // samples.
    audio.Samples.resize(static_cast<size_t>(seconds * 1000) * channels);
    // A ramp that repeats after 20 samples, from -10000 up to 9000.
    for (size_t i = 0; i < audio.Samples.size(); ++i)
        audio.Samples[i] = static_cast<int16_t>((i % 20) * 1000 - 10000);
    return AudioClip::Create("tone", std::move(audio));
}
} // namespace

class AudioSourceTest : public TestSupport::RuntimeFixture
{
protected:
    AudioSystem& Audio() { return AudioSystem::Of(Runtime); }

    // Play on awake is switched off before the clip is set, so nothing sounds until a test asks
    // for it.
    AudioSource& MakeSource(AudioClipPtr clip, Vector3 position = Vector3(0.0f))
    {
        GameObject& go = PersistentScene().CreateGameObject("Source");
        go.GetTransform().SetPosition(position);
        auto* source = go.AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(std::move(clip));
        return *source;
    }
};

TEST_F(AudioSourceTest, HeadlessRuntimePlaysIntoTheNullOutputAndSaysSoOnce)
{
    // Must exist before AudioSystem::Of is called below, or the line about the output could be
    // missed.
    LogCapture log;
    AudioSystem& audio = Audio();
    EXPECT_EQ(audio.DeviceKind(), AudioDeviceKind::Null);
    EXPECT_EQ(log.Count("[AudioSystem]"), 1);
    EXPECT_TRUE(log.Contains("null output"));

    AudioSource& source = MakeSource(MakeClip(1.0f));
    source.Play();
    Frame();
    AudioSystem::VoiceState voice = audio.InspectVoice(source);
    EXPECT_TRUE(voice.HasVoice);
    EXPECT_TRUE(voice.Playing);
    EXPECT_FLOAT_EQ(voice.Gain, 1.0f);
    EXPECT_FLOAT_EQ(voice.Pitch, 1.0f);
}

TEST_F(AudioSourceTest, PlaybackClockFollowsRealFrameTimeUntilTheClipEnds)
{
    AudioSource& source = MakeSource(MakeClip(1.0f));
    // Scaled time would move by 0.000025 s in a frame of 0.25 s, so a clock that reaches 0.75 s
    // must follow unscaled time.
    Runtime.GetTime().SetTimeScale(0.0001f); // a paused game still sounds
    source.Play();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(source.GetTime(), 0.0f); // the frame it started in is its time 0
    Frames(3, 0.25f);
    EXPECT_NEAR(source.GetTime(), 0.75f, 1e-5f);
    EXPECT_TRUE(source.IsPlaying());
    // The fourth counted frame reaches the clip's length of 1 s. The source then stops and its
    // time goes back to 0 instead of resting at the end.
    Frame(0.25f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetTime(), 0.0f);
    EXPECT_FALSE(Audio().InspectVoice(source).Playing);
}

TEST_F(AudioSourceTest, LoopsWrapAndNegativePitchPlaysBackwardsFromTheEnd)
{
    AudioSource& looping = MakeSource(MakeClip(1.0f));
    looping.SetLoop(true);
    looping.Play();
    // The first frame counts as time 0 and the other five add 1.25 s, which wraps to 0.25 s in a
    // clip of 1 s.
    Frames(6, 0.25f);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_NEAR(looping.GetTime(), 0.25f, 1e-5f);
    EXPECT_TRUE(Audio().InspectVoice(looping).Looping);

    AudioSource& backwards = MakeSource(MakeClip(1.0f));
    backwards.SetPitch(-2.0f);
    backwards.Play();
    // Backward play starts at the clip's end, even before a frame has run.
    EXPECT_FLOAT_EQ(backwards.GetTime(), 1.0f);
    // One of the two frames counts: 0.25 s at double speed takes 0.5 s off the start at 1.0.
    Frames(2, 0.25f);
    EXPECT_NEAR(backwards.GetTime(), 0.5f, 1e-5f);
    AudioSystem::VoiceState voice = Audio().InspectVoice(backwards);
    EXPECT_TRUE(voice.Reversed);
    // The voice gets the speed without its sign; the direction is held in Reversed.
    EXPECT_FLOAT_EQ(voice.Pitch, 2.0f);
    Frame(0.25f);
    EXPECT_FALSE(backwards.IsPlaying());

    // Turning round while playing keeps the place in the clip.
    AudioSource& turning = MakeSource(MakeClip(1.0f));
    turning.Play();
    // Reaches 0.5 s; the one frame after the turn takes 0.25 s off again.
    Frames(3, 0.25f);
    turning.SetPitch(-1.0f);
    Frame(0.25f);
    EXPECT_NEAR(turning.GetTime(), 0.25f, 1e-5f);
    EXPECT_TRUE(turning.IsPlaying());
    EXPECT_TRUE(Audio().InspectVoice(turning).Reversed);

    // Out-of-range pitches are held at -3..3.
    turning.SetPitch(-7.0f);
    EXPECT_FLOAT_EQ(turning.GetPitch(), -3.0f);
}

TEST_F(AudioSourceTest, StartTimePauseAndSeek)
{
    AudioSource& source = MakeSource(MakeClip(2.0f));
    // A time set before the first Play is where playback starts: 1.5 s plus one counted frame of
    // 0.1 s gives 1.6 s.
    source.SetTime(1.5f);
    source.Play();
    Frames(2, 0.1f);
    EXPECT_NEAR(source.GetTime(), 1.6f, 1e-5f);

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    Frames(3, 0.1f);
    EXPECT_NEAR(source.GetTime(), 1.6f, 1e-5f);
    EXPECT_TRUE(Audio().InspectVoice(source).Paused);
    source.UnPause();
    // The first frame after UnPause counts in full, from 1.6 to 1.7 s, unlike the first frame
    // after Play.
    Frame(0.1f);
    EXPECT_NEAR(source.GetTime(), 1.7f, 1e-5f);

    source.SetTime(0.2f);
    Frame(0.1f);
    EXPECT_NEAR(source.GetTime(), 0.3f, 1e-5f);
    EXPECT_NEAR(Audio().InspectVoice(source).OffsetSeconds, source.GetTime(), 0.05f); // the voice was moved there

    // A plain Play starts over; Stop forgets the place.
    source.Play();
    EXPECT_FLOAT_EQ(source.GetTime(), 0.0f);
    Frame(0.1f);
    source.Stop();
    EXPECT_FLOAT_EQ(source.GetTime(), 0.0f);
    // A time past the end is held at the clip's length.
    source.SetTime(5.0f);
    EXPECT_FLOAT_EQ(source.GetTime(), 2.0f);
}

TEST_F(AudioSourceTest, DisabledSourceRefusesToPlayAndEnablingPlaysOnAwake)
{
    AudioSource& source = MakeSource(MakeClip(1.0f));
    source.SetEnabled(false);
    LogCapture log;
    // A refused Play is reported in the log and does not throw.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("[AudioSource] Can not play a disabled audio source"));

    source.SetPlayOnAwake(true);
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    // The source itself stops as soon as it is disabled; the frame lets its voice follow.
    Frame();
    EXPECT_FALSE(Audio().InspectVoice(source).Playing);

    // A new clip stops the old one.
    source.SetEnabled(true);
    // Play on awake is still set, so enabling has started the source again and there is playback
    // for the new clip to stop.
    source.SetClip(MakeClip(0.5f));
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VoiceGainCombinesVolumeMixerListenerAndDistance)
{
    GameObject& ears = PersistentScene().CreateGameObject("Ears");
    ears.AddComponent<AudioListener>();
    AudioMixer* mixer = Audio().LoadMixer("audio/GameMixer");
    ASSERT_NE(mixer, nullptr);
    mixer->SetFloat("MasterVolume", -6.0206f); // half

    AudioSource& source = MakeSource(MakeClip(5.0f), {0.0f, 0.0f, 10.0f});
    // The expected product below has no factor for this group's own volume, so it relies on Sounds
    // standing at 0 dB in the content.
    source.SetOutputAudioMixerGroup(mixer->FindGroup("Sounds"));
    source.SetVolume(0.8f);
    source.SetSpatialBlend(1.0f);
    AudioListener::SetVolume(Runtime, 0.5f);
    source.Play();

    struct Case
    {
        float Blend;
        float DistanceFactor; // log roll-off, min 1 at 10 m: 0.1
    };
    // Volume, master and listener give 0.8 * 0.5 * 0.5 = 0.2. A blend of 0.5 lies halfway between
    // the flat 1 and the distance gain 0.1, which is 0.55, so the voice gets 0.11.
    for (Case c : {Case{1.0f, 0.1f}, Case{0.0f, 1.0f}, Case{0.5f, 0.55f}})
    {
        source.SetSpatialBlend(c.Blend);
        Frame();
        EXPECT_NEAR(Audio().InspectVoice(source).Gain, 0.8f * 0.5f * 0.5f * c.DistanceFactor, 1e-4f)
            << "blend " << c.Blend;
    }
    source.SetMute(true);
    Frame();
    EXPECT_EQ(Audio().InspectVoice(source).Gain, 0.0f);
}

TEST_F(AudioSourceTest, RolloffModesGiveTheirGainByDistance)
{
    AudioSource& source = MakeSource(MakeClip(1.0f));
    source.SetMinDistance(2.0f);
    source.SetMaxDistance(10.0f);
    struct Case
    {
        AudioRolloffMode Mode;
        float Distance;
        float Gain;
    };
    // Logarithmic gain is the minimum distance over the distance: 2 / 4 is 0.5, and past the
    // maximum it stays at 2 / 10. Linear gain falls from 1 at 2 m to 0 at 10 m, so 6 m gives 0.5.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 1.0f, 1.0f},  {AudioRolloffMode::Logarithmic, 4.0f, 0.5f},
        {AudioRolloffMode::Logarithmic, 10.0f, 0.2f}, {AudioRolloffMode::Logarithmic, 40.0f, 0.2f},
        {AudioRolloffMode::Linear, 2.0f, 1.0f},       {AudioRolloffMode::Linear, 6.0f, 0.5f},
        {AudioRolloffMode::Linear, 12.0f, 0.0f},      {AudioRolloffMode::Custom, 0.0f, 1.0f},
        {AudioRolloffMode::Custom, 5.0f, 0.5f},       {AudioRolloffMode::Custom, 25.0f, 0.0f},
    };
    // The curve is read in metres, not in shares of the maximum distance: at 5 m it gives 0.5.
    source.SetCustomRolloffCurve(AnimationCurve::Linear(0.0f, 1.0f, 10.0f, 0.0f));
    for (const Case& c : cases)
    {
        source.SetRolloffMode(c.Mode);
        EXPECT_NEAR(source.DistanceGain(c.Distance), c.Gain, 1e-5f)
            << "mode " << static_cast<int>(c.Mode) << " at " << c.Distance << " m";
    }
}

TEST_F(AudioSourceTest, DirectionIsSeenFromTheListenerAndTheBlendWidensTheVoice)
{
    GameObject& ears = PersistentScene().CreateGameObject("Ears");
    ears.AddComponent<AudioListener>();
    ears.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    ears.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // facing +X

    AudioSource& ahead = MakeSource(MakeClip(5.0f), {6.0f, 0.0f, 0.0f});
    // A listener facing +X has world -Z on its right. The source stands 3 m that way from it, and
    // the direction comes out with length 1.
    AudioSource& right = MakeSource(MakeClip(5.0f), {1.0f, 0.0f, -3.0f});
    ahead.SetSpatialBlend(1.0f);
    right.SetSpatialBlend(0.25f);
    ahead.Play();
    right.Play();
    Frame();

    AudioSystem::VoiceState a = Audio().InspectVoice(ahead);
    EXPECT_NEAR(a.Direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(a.Direction.z, -1.0f, 1e-5f); // OpenAL looks down -Z
    EXPECT_FLOAT_EQ(a.Radius, 0.0f);
    AudioSystem::VoiceState r = Audio().InspectVoice(right);
    EXPECT_NEAR(r.Direction.x, 1.0f, 1e-5f);
    // The radius is one minus the spatial blend, so 0.25 gives 0.75 and a fully spatial source is
    // a point.
    EXPECT_FLOAT_EQ(r.Radius, 0.75f);
}

// OpenAL picks its drivers once per process, so the windowed start runs in a child of its own. Whatever the
// machine has (a sound card or none), the start adds at most the audio layer's one line to stderr: no probe
// messages of the sound libraries underneath.
TEST(AudioSystemStartTest, WindowedStartWritesAtMostOneLineToStderr)
{
    // The threadsafe style runs the test program anew for the child, so it does not inherit
    // drivers or threads from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto atMostOneLine = [](const std::string& err)
    {
        // The library prefixes are looked for as well, because a single probe message would pass
        // the line count.
        return std::count(err.begin(), err.end(), '\n') <= 1 && err.find("ALSA lib") == std::string::npos &&
               err.find("AL lib") == std::string::npos;
    };
    // _Exit ends the child without running the runtime's destructor, so output from shutting down
    // plays no part.
    EXPECT_EXIT(
        {
            TestSupport::TempDataFolder folder;
            Engine::RuntimeOptions options = TestSupport::TestRuntimeOptions(folder);
            options.Headless = false;
            Engine::ManualClock clock;
            Engine::Runtime runtime(options, &clock);
            AudioSystem::Of(runtime);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Truly(atMostOneLine));
}
