#include "AudioTestSupport.h"

#include "GameSystems/AudioManager/BattleMusicController.h"

#include "engine/core/Log.h"

using namespace Engine;
using namespace AudioTestSupport;

namespace
{
// Frames of 1/8 s keep the fade arithmetic exact: a 1 s crossfade is eight frames.
constexpr float Step = 0.125f;

// The stand-ins outlive the runtime, as the game-wide services outlive the scenes.
struct MusicServices
{
    FakeWantedLevel Wanted;
    FakePlayerHealth Health;
};

// MusicServices comes first among the bases, so it is built before the runtime and destroyed after
// it; the controller can still unsubscribe from both services during teardown.
class BattleMusicControllerTest : public MusicServices, public AudioFixture
{
protected:
    Velmora::Audio::AudioManager& Manager = MakeManager();
    BattleMusicController* Music = nullptr;
    AudioSource* Source1 = nullptr;
    AudioSource* Source2 = nullptr;

    void SetUp() override
    {
        // Both bindings must exist before MakeMusic, because spawning injects the controller from
        // this container.
        Container.Bind<IWantedLevelSource, FakeWantedLevel>().FromInstance(Wanted);
        Container.Bind<IPlayerDeathSource, FakePlayerHealth>().FromInstance(Health);
        MakeMusic(1.0f);
        Frame(Step); // later fades read this frame length
    }

    // Builds a controller with three tracks, five star sounds and a fade-out fixed at 2 s, or 16
    // steps; only the crossfade length varies. The refs 2 and 3 point to the child objects' audio
    // sources. A second call replaces the fixture's pointers, but does not remove the earlier
    // controller.
    void MakeMusic(float crossfade)
    {
        auto roots = Spawn(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Music", "components": [
            {"type": "BattleMusicController",
             "source1": {"ref": 2, "component": "AudioSource"}, "source2": {"ref": 3, "component": "AudioSource"},
             "battleMusicClips": ["sounds/music/BattleMusic1", "sounds/music/BattleMusic2", "sounds/music/BattleMusic3"],
             "crossfadeDuration": )" + std::to_string(crossfade) +
                                                 R"(, "fadeOutDuration": 2,
             "oneStarClip": "sounds/StarUp1", "twoStarClip": "sounds/StarUp2", "threeStarClip": "sounds/StarUp3",
             "fourStarClip": "sounds/StarUp4", "fiveStarClip": "sounds/StarUp5"}],
            "children": [
              {"id": 2, "name": "Track A", "components": [{"type": "AudioSource", "playOnAwake": false}]},
              {"id": 3, "name": "Track B", "components": [{"type": "AudioSource", "playOnAwake": false}]}]}]})"));
        Music = roots.front()->GetComponent<BattleMusicController>();
        // The names record the starting roles: Source1 begins as the active source, so the first
        // track fades in on Source2. After a crossfade the roles swap while these pointers stay
        // put.
        Source1 = Music->ActiveSource();
        Source2 = Music->InactiveSource();
    }

    std::string TrackOf(const AudioSource* source) const
    {
        // A missing source or clip gives an empty name, so a comparison fails instead of
        // dereferencing null.
        return source != nullptr && source->GetClip() ? source->GetClip()->GetName() : "";
    }
    // Star sounds are one-shots of the manager.
    std::vector<std::string> StarSoundsPlaying() const
    {
        std::vector<std::string> names;
        for (AudioSource* s : Manager.BusyAudioSources())
            names.push_back(s->GetClip()->GetName());
        return names;
    }
    void FadeFrames(int count) { Frames(count, Step); }
};
} // namespace

TEST_F(BattleMusicControllerTest, FirstStarPlaysItsSoundAndFadesTrackOneInToPeakThenFull)
{
    EXPECT_TRUE(Source1->GetLoop());
    EXPECT_TRUE(Source2->GetLoop());
    Wanted.SetStars(1);
    EXPECT_EQ(StarSoundsPlaying(), std::vector<std::string>{"StarUp1"});
    EXPECT_EQ(TrackOf(Source2), "BattleMusic1");
    EXPECT_TRUE(Source2->IsPlaying());
    // No frame has run since the star was set: the fade took its first step at once, using the
    // last frame's length, 0.125 s of 1 s.
    EXPECT_FLOAT_EQ(Source2->GetVolume(), 0.85f * 0.125f);

    // Three more steps make four of eight, half of the 0.85 peak. The next four reach the peak,
    // and one further frame sets full volume and ends the fade.
    FadeFrames(3);
    EXPECT_FLOAT_EQ(Source2->GetVolume(), 0.85f * 0.5f);
    FadeFrames(4);
    EXPECT_FLOAT_EQ(Source2->GetVolume(), 0.85f);
    EXPECT_TRUE(Music->IsFading());
    FadeFrames(1);
    EXPECT_FLOAT_EQ(Source2->GetVolume(), 1.0f) << "a step from 0.85 to 1 at the end";
    EXPECT_FALSE(Music->IsFading());
    EXPECT_EQ(Music->ActiveSource(), Source2);
}

TEST_F(BattleMusicControllerTest, NextTrackStartsWhereTheLastHadGotToAndTheyCrossfade)
{
    Wanted.SetStars(1);
    FadeFrames(8 + 5);
    float t = Source2->GetTime();
    ASSERT_GT(t, 0.5f);
    Wanted.SetStars(2);
    EXPECT_EQ(TrackOf(Source1), "BattleMusic2");
    EXPECT_FLOAT_EQ(Source1->GetTime(), t);
    EXPECT_EQ(StarSoundsPlaying().back(), "StarUp2");

    FadeFrames(3);
    // The outgoing track falls from its full volume of 1.0, not from the peak, so halfway it is at
    // 0.5 while the incoming one is at 0.425.
    EXPECT_FLOAT_EQ(Source2->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Source1->GetVolume(), 0.85f * 0.5f);
    FadeFrames(5);
    EXPECT_FALSE(Source2->IsPlaying());
    EXPECT_FLOAT_EQ(Source1->GetVolume(), 1.0f);
    EXPECT_EQ(Music->ActiveSource(), Source1);

    // Down to two from three: no star sound, a crossfade to track two.
    Wanted.SetStars(3);
    FadeFrames(10);
    // No frame runs between the two counts, so no star sound can end in between and hide a new
    // one.
    size_t starSounds = Manager.BusyAudioSources().size();
    Wanted.SetStars(2);
    EXPECT_EQ(Manager.BusyAudioSources().size(), starSounds);
    FadeFrames(9);
    EXPECT_EQ(TrackOf(Music->ActiveSource()), "BattleMusic2");
}

TEST_F(BattleMusicControllerTest, NoStarsFadeOutOverTwoSecondsAndTheNextChaseStartsFromTheTop)
{
    Wanted.SetStars(1);
    Wanted.SetStars(2);
    // Thirty frames are enough for both queued crossfades to finish.
    FadeFrames(30);
    AudioSource* playing = Music->ActiveSource();
    ASSERT_TRUE(playing->IsPlaying());
    Wanted.SetStars(0);
    // With the step taken on the call, seven frames make 8 of 16 steps: half volume. Nine more
    // complete the fade and stop the source.
    FadeFrames(7);
    EXPECT_FLOAT_EQ(playing->GetVolume(), 0.5f);
    FadeFrames(9);
    EXPECT_FALSE(playing->IsPlaying());
    EXPECT_EQ(playing->GetVolume(), 0.0f);
    EXPECT_FALSE(Music->IsFading());

    Wanted.SetStars(1);
    EXPECT_EQ(TrackOf(Music->InactiveSource()), "BattleMusic1");
    // After silence there is no playing track whose position could be taken over, so the new one
    // starts at 0.
    EXPECT_FLOAT_EQ(Music->InactiveSource()->GetTime(), 0.0f);
}

TEST_F(BattleMusicControllerTest, RapidChangesQueueOneCrossfadeAfterAnother)
{
    Wanted.SetStars(1);
    Wanted.SetStars(2);
    Wanted.SetStars(3);
    EXPECT_EQ(StarSoundsPlaying(), (std::vector<std::string>{"StarUp1", "StarUp2", "StarUp3"}));
    std::vector<std::string> tracks;
    for (int second = 0; second < 3; ++second)
    {
        // Nine frames get past the end of one crossfade but not of the next, so each sample
        // catches a different track as the active one.
        FadeFrames(9);
        tracks.push_back(TrackOf(Music->ActiveSource()));
    }
    EXPECT_EQ(tracks, (std::vector<std::string>{"BattleMusic1", "BattleMusic2", "BattleMusic3"}));
    FadeFrames(2);
    EXPECT_FALSE(Music->IsProcessingQueue());
}

TEST_F(BattleMusicControllerTest, AnnouncementOfTheSameCountKeepsTheTrackPlayingUntouched)
{
    Wanted.SetStars(2);
    FadeFrames(10);
    AudioSource* playing = Music->ActiveSource();
    const float t = playing->GetTime();
    const size_t starSounds = Manager.BusyAudioSources().size();
    Wanted.SetStars(2); // the wanted level announces every set, also of the same count
    EXPECT_FALSE(Music->IsFading());
    EXPECT_FALSE(Music->IsProcessingQueue());
    EXPECT_EQ(Manager.BusyAudioSources().size(), starSounds);
    FadeFrames(10);
    EXPECT_EQ(Music->ActiveSource(), playing);
    EXPECT_FLOAT_EQ(playing->GetVolume(), 1.0f);
    EXPECT_GT(playing->GetTime(), t);
    Wanted.SetStars(0);
    Wanted.SetStars(0);
    // Seventeen frames cover one fade-out of 16 steps; a second one in the queue would still be
    // running.
    FadeFrames(17);
    EXPECT_FALSE(Music->IsProcessingQueue()) << "one fade-out, not two";
}

TEST_F(BattleMusicControllerTest, StarsBeyondTheTracksKeepTheMusicAndBeyondFiveHaveNoSound)
{
    Wanted.SetStars(3);
    FadeFrames(10);
    // There are only three tracks but five star sounds, so a fourth star is heard without touching
    // the music.
    Wanted.SetStars(4);
    EXPECT_EQ(StarSoundsPlaying().back(), "StarUp4");
    EXPECT_FALSE(Music->IsFading());
    EXPECT_EQ(TrackOf(Music->ActiveSource()), "BattleMusic3");

    LogCapture log;
    Wanted.SetStars(6);
    // Six stars have no clip assigned, so the request reaches the manager as a null sound and is
    // reported there.
    EXPECT_TRUE(log.Contains("[AudioManager] Tried to play a null sound."));
    EXPECT_EQ(TrackOf(Music->ActiveSource()), "BattleMusic3");
}

TEST_F(BattleMusicControllerTest, DeathFadeTakesOverARunningCrossfadeAndSilencesBothTracks)
{
    Wanted.SetStars(1);
    FadeFrames(10);
    Wanted.SetStars(2);
    FadeFrames(3); // mid-crossfade: both tracks sound
    Health.Died.Invoke();
    FadeFrames(17);
    EXPECT_FALSE(Source1->IsPlaying());
    EXPECT_FALSE(Source2->IsPlaying());
    EXPECT_FALSE(Music->IsFading());
    EXPECT_FALSE(Music->IsProcessingQueue());
}

TEST_F(BattleMusicControllerTest, MusicSwitchFlipsOnBothButtonsAndStarsStillSound)
{
    Wanted.SetStars(1);
    FadeFrames(10);
    // One button alone does nothing. The switch flips when both become pressed, so they must be
    // released, as further down, before it can flip again.
    Music->OnPrimaryButtonsChanged(true, false);
    EXPECT_TRUE(Music->IsMusicOn());
    Music->OnPrimaryButtonsChanged(true, true);
    EXPECT_FALSE(Music->IsMusicOn());
    Music->OnPrimaryButtonsChanged(true, true); // still held: no second flip
    EXPECT_FALSE(Music->IsMusicOn());
    FadeFrames(17);
    EXPECT_FALSE(Music->ActiveSource()->IsPlaying());

    size_t before = Manager.BusyAudioSources().size();
    Wanted.SetStars(2);
    EXPECT_GT(Manager.BusyAudioSources().size(), before);
    EXPECT_FALSE(Music->IsFading()) << "no track change while the music is off";

    Music->OnPrimaryButtonsChanged(false, false);
    Music->OnPrimaryButtonsChanged(true, true);
    EXPECT_TRUE(Music->IsMusicOn());
    EXPECT_EQ(TrackOf(Music->InactiveSource()), "BattleMusic2") << "turning on picks up the current stars";
}

TEST_F(BattleMusicControllerTest, EnablingAgainDoesNotDoubleTheReactions)
{
    Music->SetEnabled(false);
    Music->SetEnabled(true);
    EXPECT_EQ(Wanted.Changed.HandlerCount(), 1u);
    EXPECT_EQ(Health.Died.HandlerCount(), 1u);
    Wanted.SetStars(1);
    EXPECT_EQ(StarSoundsPlaying().size(), 1u);
    // The services outlive the controller, so a handler left behind would be called on a destroyed
    // object.
    Object::Destroy(&Music->GetGameObject());
    Frame(Step);
    EXPECT_EQ(Wanted.Changed.HandlerCount(), 0u);
    EXPECT_EQ(Health.Died.HandlerCount(), 0u);
}

namespace
{
// The player's health as the game has it: a component, which scene teardown may destroy before the music.
int gTouchedAfterGone = 0;
// Counts each request for one of its events that comes after OnDestroy. The counter is a global so
// that it can be read once the component is gone.
class SceneHealth final : public Behaviour, public IPlayerDeathSource
{
public:
    Engine::Event<>& PlayerDied() override
    {
        if (_gone)
            ++gTouchedAfterGone;
        return _died;
    }
    Engine::Event<>& PlayerRevived() override
    {
        if (_gone)
            ++gTouchedAfterGone;
        return _revived;
    }
    void OnDestroy() override { _gone = true; }

private:
    Engine::Event<> _died;
    Engine::Event<> _revived;
    bool _gone = false;
};
} // namespace

TEST_F(BattleMusicControllerTest, HealthGoneFirstIsNotTouchedWhenTheMusicGoes)
{
    gTouchedAfterGone = 0;
    GameObject& bird = PersistentScene().CreateGameObject("Bird");
    auto* health = bird.AddComponent<SceneHealth>();
    GameObject& holder = PersistentScene().CreateGameObject("Music 2");
    // The holder stays inactive until Construct has supplied the services, so the controller has
    // them when it is first enabled.
    holder.SetActive(false);
    auto* music = holder.AddComponent<BattleMusicController>();
    music->Construct(&Wanted, health, Manager);
    holder.SetActive(true);
    Object::Destroy(&bird);
    // A frame between the two destroys makes sure the health is gone before the music starts its
    // own teardown.
    Frame(Step);
    Object::Destroy(&holder);
    Frame(Step);
    EXPECT_EQ(gTouchedAfterGone, 0);
}

TEST_F(BattleMusicControllerTest, ZeroLengthFadesCompleteAtOnceAndTheQueueMovesOn)
{
    // The fixture's controller is removed first, or it would react to the same stars and play its
    // own sounds.
    Object::Destroy(&Music->GetGameObject());
    Frame(Step);
    MakeMusic(0.0f);
    Wanted.SetStars(1);
    Wanted.SetStars(2);
    // No frame has run: both zero-length crossfades completed inside the SetStars calls, which
    // leaves the second track active at full volume.
    EXPECT_FALSE(Music->IsFading());
    EXPECT_FALSE(Music->IsProcessingQueue());
    EXPECT_EQ(TrackOf(Music->ActiveSource()), "BattleMusic2");
    EXPECT_FLOAT_EQ(Music->ActiveSource()->GetVolume(), 1.0f);
}

TEST_F(BattleMusicControllerTest, ContentTemplateScoresAChaseThroughTheMusicGroup)
{
    auto roots = Spawn(nlohmann::json::parse(R"({"objects": [{"template": "audio/BattleMusic"}]})"));
    auto* music = roots.front()->GetComponent<BattleMusicController>();
    ASSERT_NE(music, nullptr);
    // The incoming source is held by pointer, because after the crossfade the same source is the
    // active one.
    AudioSource* track = music->InactiveSource();
    ASSERT_NE(track->GetOutputAudioMixerGroup(), nullptr);
    EXPECT_EQ(track->GetOutputAudioMixerGroup()->Name(), "Music");
    Wanted.SetStars(5); // both controllers hear it
    EXPECT_EQ(TrackOf(track), "BattleMusic5");
    FadeFrames(9);
    EXPECT_EQ(music->ActiveSource(), track);
    EXPECT_TRUE(track->IsPlaying());
}
