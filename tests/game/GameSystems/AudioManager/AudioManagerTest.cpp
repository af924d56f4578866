/*
 * Exercises the sound manager's pool of 30 sources through its life: handing out, playing,
 * looping, delaying and releasing, then the sound assets that configure those sources. A request
 * takes the source at the front of the free queue and moves it to a busy list; when the sound
 * ends, is stopped or loses its parent, the source goes to the back of the queue. Most of that
 * happens on frames, so the tests step frames between a request and its effect. Log captures check
 * how refused requests are reported.
 */
#include "AudioTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <set>

using namespace Engine;
using namespace AudioTestSupport;
using Velmora::Audio::AudioManager;
using Velmora::Audio::Sound;
using Velmora::Audio::SoundPtr;

namespace
{
class AudioManagerTest : public AudioFixture
{
protected:
    // The base fixture's runtime and container already exist when member initialisers run, so the
    // manager can be spawned here, before any test body.
    AudioManager& Manager = MakeManager();
    GameObject& Mover = PersistentScene().CreateGameObject("Mover");

    // Exactly one entry is required: zero means the source leaked, two means it was released twice
    // and could be handed to two sounds at once.
    bool InFreeQueueOnce(AudioSource* source) const
    {
        const auto& free = Manager.FreeAudioSources();
        return std::count(free.begin(), free.end(), source) == 1;
    }
};
} // namespace

TEST_F(AudioManagerTest, PoolIsMadeOnceAsDisabledChildren)
{
    ASSERT_EQ(Manager.AllSources().size(), 30u);
    for (int i = 0; i < 30; ++i)
    {
        AudioSource* source = Manager.AllSources()[static_cast<size_t>(i)];
        EXPECT_EQ(source->GetGameObject().GetName(), "Sound Source " + std::to_string(i));
        EXPECT_EQ(source->GetTransform().GetParent(), &Manager.GetTransform());
        EXPECT_FALSE(source->IsEnabled());
        EXPECT_FALSE(source->GetPlayOnAwake());
        EXPECT_EQ(source->GetVolume(), 0.0f);
        EXPECT_EQ(source->GetSpatialBlend(), 1.0f);
    }
    EXPECT_EQ(Manager.FreeAudioSources().size(), 30u);
    EXPECT_EQ(Manager.GetAudioMixerGroup()->Name(), "Sounds");
}

TEST_F(AudioManagerTest, PoolHandsOutTheLongestIdleSourceAndRefusesWhenAllAreBusy)
{
    SoundPtr shortSound = MakeSound(0.2f);
    SoundPtr longSound = MakeSound(10.0f);
    AudioSource* first = Manager.PlaySound(shortSound, Vector3(0.0f));
    EXPECT_EQ(first, Manager.AllSources()[0]);
    // Twenty frames outlast the 0.2 s clip, so the source has been released by now.
    Frames(20);
    // The freed source went to the back: the next request gets the one idle longest.
    EXPECT_EQ(Manager.FreeAudioSources().back(), first);
    EXPECT_EQ(Manager.PlaySound(longSound, Vector3(0.0f)), Manager.AllSources()[1]);

    // Source 1 is busy with the long sound, which leaves 29 free. The queue now runs 2, 3, ... 29,
    // 0, so the short sound at i == 0 lands on source 2, the one expected back further down. A set
    // of 30 distinct pointers shows that no source was handed out twice.
    std::set<AudioSource*> handedOut{Manager.AllSources()[1]};
    for (int i = 0; i < 29; ++i)
        handedOut.insert(Manager.PlaySound(i == 0 ? shortSound : longSound, Vector3(0.0f)));
    EXPECT_EQ(handedOut.size(), 30u);
    EXPECT_FALSE(handedOut.contains(nullptr));

    LogCapture log;
    EXPECT_EQ(Manager.PlaySound(longSound, Vector3(0.0f)), nullptr);
    EXPECT_EQ(Manager.PlaySound(nullptr, Vector3(0.0f)), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "an empty pool refuses silently, before the null check";

    Frames(20); // the one short sound among them ends
    AudioSource* freed = Manager.AllSources()[2];
    EXPECT_FALSE(freed->IsEnabled());
    EXPECT_EQ(Manager.PlaySound(longSound, Vector3(0.0f)), freed);
}

TEST_F(AudioManagerTest, OneShotStartsNextFrameAndReturnsToThePoolWhenItEnds)
{
    SoundPtr sound = MakeSound(0.1f);
    AudioSource* source = Manager.PlaySound(sound, Vector3(3.0f, 0.0f, 0.0f));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Manager.BusyAudioSources().size(), 1u);
    // The source is reserved and placed at once, but playback waits for the next frame.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetTransform().GetPosition(), Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(source->GetOutputAudioMixerGroup(), Manager.GetAudioMixerGroup());

    Frame();
    EXPECT_TRUE(source->IsEnabled());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->GetClip(), sound->Clips().front());
    Frames(10);
    EXPECT_TRUE(Manager.BusyAudioSources().empty());
    EXPECT_FALSE(source->IsEnabled());
    EXPECT_TRUE(InFreeQueueOnce(source));
}

TEST_F(AudioManagerTest, AttachedOneShotKeepsItsOffsetWhileTheParentMovesAndTurns)
{
    AudioSource* source = Manager.PlaySound(MakeSound(5.0f), Vector3(1.0f, 0.0f, 0.0f), &Mover.GetTransform());
    Frames(2);
    Mover.GetTransform().SetPosition({5.0f, 2.0f, 0.0f});
    Mover.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    Frame();
    Vector3 expected = Mover.GetTransform().TransformPoint({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(Distance(source->GetTransform().GetPosition(), expected), 0.0f, 1e-4f);
    // The expected point is worked out by hand as well: a 90 degree turn about y takes the offset
    // (1, 0, 0) to (0, 0, -1), and adding the parent's (5, 2, 0) gives (5, 2, -1).
    EXPECT_NEAR(Distance(expected, Vector3(5.0f, 2.0f, -1.0f)), 0.0f, 1e-4f);

    // The parent goes: the sound ends on the next frame and its source is free again.
    Object::Destroy(&Mover);
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Manager.BusyAudioSources().empty());
    EXPECT_TRUE(InFreeQueueOnce(source));
}

TEST_F(AudioManagerTest, NullAndEmptySoundsAreReportedAndPlayNothing)
{
    LogCapture log;
    EXPECT_EQ(Manager.PlaySound(nullptr, Vector3(0.0f)), nullptr);
    EXPECT_EQ(Manager.PlaySound(nullptr, Mover.GetTransform()), nullptr);
    EXPECT_EQ(Manager.PlayLoopingSound(nullptr, Mover.GetTransform()), nullptr);
    // One report for each of the three entry points: at a position, on a transform, and looping.
    EXPECT_EQ(log.Count("[AudioManager] Tried to play a null sound."), 3);

    auto empty = std::make_shared<Sound>();
    EXPECT_EQ(Manager.PlaySound(empty, Vector3(0.0f)), nullptr);
    EXPECT_TRUE(log.Contains("has no clips"));
    // A sound without clips is refused without costing the pool a source.
    EXPECT_EQ(Manager.FreeAudioSources().size(), 30u);
}

TEST_F(AudioManagerTest, OneLoopPerObjectAndStoppingReleasesItsSourceOnce)
{
    SoundPtr hum = MakeSound(0.3f);
    AudioSource* loop = Manager.PlayLoopingSound(hum, Mover.GetTransform());
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->GetLoop());
    EXPECT_EQ(Manager.PlayLoopingSound(hum, Mover.GetTransform()), nullptr) << "a second loop is refused";
    EXPECT_EQ(Manager.BusyLoopAudioSources().size(), 1u);
    EXPECT_EQ(Manager.FreeAudioSources().size(), 29u);

    Frames(60); // well past the clip's length: it loops
    EXPECT_TRUE(loop->IsPlaying());

    GameObject& other = PersistentScene().CreateGameObject("Quiet");
    Manager.StopLoopingSound(other.GetTransform()); // no loop there: nothing happens
    EXPECT_EQ(Manager.BusyLoopAudioSources().size(), 1u);

    // Stopping releases the source at once, without waiting for a frame. The five frames below
    // give the loop's own routine time to notice the stop, which is when a second release would
    // show up.
    Manager.StopLoopingSound(Mover.GetTransform());
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(loop->GetLoop());
    EXPECT_TRUE(Manager.BusyLoopAudioSources().empty());
    Frames(5);
    EXPECT_TRUE(InFreeQueueOnce(loop)) << "the loop's routine must not release it again";
    EXPECT_EQ(Manager.FreeAudioSources().size(), 30u);

    // A loop on an object that goes away ends with it.
    AudioSource* again = Manager.PlayLoopingSound(hum, other.GetTransform());
    Frames(2);
    Object::Destroy(&other);
    Frames(2);
    EXPECT_TRUE(InFreeQueueOnce(again));
    EXPECT_TRUE(Manager.BusyLoopAudioSources().empty());
}

TEST_F(AudioManagerTest, GlobalVolumeMapsOntoTheMasterVolumeInDecibels)
{
    AudioMixer& mixer = Manager.GetAudioMixerGroup()->Mixer();
    // Between 0 and 1 the mapping is linear in decibels, -80 + 80 * volume, so 0.5 gives -40.
    // Volumes outside that range are clamped: -1 behaves as 0 and 2 as 1.
    const std::pair<float, float> cases[] = {
        {-1.0f, -80.0f}, {0.0f, -80.0f}, {0.5f, -40.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}};
    for (auto [volume, decibels] : cases)
    {
        Manager.SetGlobalVolume(volume);
        EXPECT_FLOAT_EQ(*mixer.GetFloat("MasterVolume"), decibels) << "volume " << volume;
    }
}

TEST_F(AudioManagerTest, DelayedPlaysWaitRealTimeEvenWhilePaused)
{
    // At this scale a delay of 0.5 s in game time would take 5000 real seconds, so a sound that
    // starts within a few frames must be counting real time.
    Runtime.GetTime().SetTimeScale(0.0001f);
    SoundPtr sound = MakeSound(2.0f);
    Manager.PlaySound(sound, Vector3(1.0f), 0.5f);
    Manager.PlaySound(sound, Mover.GetTransform(), 0.5f);
    // Four frames of 0.1 s reach 0.4 s, short of the 0.5 s delay; the two frames after the move
    // reach 0.6 s and pass it.
    Frames(4, 0.1f);
    EXPECT_TRUE(Manager.BusyAudioSources().empty());
    Mover.GetTransform().SetPosition({7.0f, 0.0f, 0.0f});
    Frames(2, 0.1f);
    ASSERT_EQ(Manager.BusyAudioSources().size(), 2u);
    EXPECT_EQ(Manager.BusyAudioSources()[1]->GetTransform().GetPosition(), Vector3(7.0f, 0.0f, 0.0f))
        << "the parented form reads the parent's place when it fires";

    // A parent gone before the delay ends plays nothing.
    GameObject& brief = PersistentScene().CreateGameObject("Brief");
    Manager.PlaySound(sound, brief.GetTransform(), 0.2f);
    Object::Destroy(&brief);
    Frames(4, 0.1f);
    // The two earlier sounds last 2 s and are still busy, so a count of 2 means that the third
    // request added nothing.
    EXPECT_EQ(Manager.BusyAudioSources().size(), 2u);
}

TEST(SoundTest, ClipPickCoversEveryClipAndPitchStaysInItsSpread)
{
    // A fixed seed makes the picks repeatable. With 300 draws from three clips, a clip that never
    // turns up points to a wrong range rather than bad luck.
    Random::Seed(7);
    SoundPtr one = MakeSound(0.1f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(one->GetRandomClip(), one->Clips().front());
    SoundPtr three = MakeSound(0.1f, 3);
    std::set<const AudioClip*> seen;
    for (int i = 0; i < 300; ++i)
        seen.insert(three->GetRandomClip().get());
    EXPECT_EQ(seen.size(), 3u) << "the last clip can be chosen too";
    EXPECT_EQ(std::make_shared<Sound>()->GetRandomClip(), nullptr);
}

TEST_F(AudioManagerTest, SoundSetsUpPitchAndRolloffOnThePooledSource)
{
    AudioSource& source = *Manager.AllSources()[0];
    auto sound = std::make_shared<Sound>();
    sound->Initialize({Clip(0.1f)}, 0.7f, 1.2f, 0.0f, 2.0f);
    sound->SetupAudioSource(source);
    EXPECT_FLOAT_EQ(source.GetPitch(), 1.2f);
    EXPECT_FLOAT_EQ(source.GetVolume(), 0.7f);
    EXPECT_FLOAT_EQ(source.GetDopplerLevel(), 2.0f);
    EXPECT_EQ(source.GetRolloffMode(), AudioRolloffMode::Logarithmic);

    // A pitch of 1.0 with a spread of 0.2 must stay within 0.8 to 1.2; the pitch is drawn afresh
    // on each setup, hence the repeated calls.
    sound->Initialize({Clip(0.1f)}, 1.0f, 1.0f, 0.2f, 1.0f);
    for (int i = 0; i < 100; ++i)
    {
        sound->SetupAudioSource(source);
        EXPECT_GE(source.GetPitch(), 0.8f);
        EXPECT_LE(source.GetPitch(), 1.2f);
    }

    sound->SetCustomRolloff(true, AnimationCurve({Keyframe(0.0f, 1.0f), Keyframe(25.0f, 0.0f)}));
    sound->SetupAudioSource(source);
    EXPECT_EQ(source.GetRolloffMode(), AudioRolloffMode::Custom);
    // The maximum distance comes from the time of the curve's last key, here 25.
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 25.0f);
    EXPECT_FLOAT_EQ(source.GetMinDistance(), 0.0f);

    // The next logarithmic play on the same source must not inherit a minimum distance of 0 (silence).
    sound->SetCustomRolloff(false, {});
    sound->SetupAudioSource(source);
    EXPECT_GT(source.DistanceGain(10.0f), 0.0f);
}

TEST_F(AudioManagerTest, SoundAssetsLoadFromContentAndBadOnesFailWithTheirName)
{
    SoundPtr wood = Sound::Load(Runtime.Assets(), "sounds/ImpactWood");
    ASSERT_EQ(wood->Clips().size(), 1u);
    EXPECT_GT(wood->Clips().front()->Length(), 0.1f);
    EXPECT_TRUE(wood->EnableCustomRolloff());
    EXPECT_FLOAT_EQ(wood->CustomRolloffCurve().LastKeyTime(), 25.0f);
    EXPECT_EQ(Sound::Load(Runtime.Assets(), "sounds/ImpactWood"), wood) << "loads share one asset";

    // The argument is spliced into the document as raw JSON, so callers pass the asset name with
    // its quotes included.
    auto spawnWith = [&](const char* field)
    {
        return Spawn(nlohmann::json::parse(std::string(R"({"objects": [{"id": 1, "name": "Thing", "components": [
            {"type": "CollisionSoundPlayer", "_collisionSound": )") +
                                           field + "}]}]}"));
    };
    // The valid name goes first: it shows that the document itself loads, so the failure below can
    // be put down to the asset name.
    EXPECT_NO_THROW(spawnWith(R"("sounds/ImpactMetal")"));
    try
    {
        spawnWith(R"("sounds/NoSuchSound")");
        FAIL() << "a missing sound asset must fail the load";
    }
    catch (const SerializationError& e)
    {
        EXPECT_NE(std::string(e.what()).find("sounds/NoSuchSound"), std::string::npos) << e.what();
    }
}
