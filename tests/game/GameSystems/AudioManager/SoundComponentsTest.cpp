/*
 * Checks the components that turn game events into sounds: impacts, particle hits, ambient loops,
 * button clicks, playlists and faded loops. Most tests build an object, let it play through the
 * shared Manager and then read the manager's busy and free source lists, whose pool holds 30
 * sources. Time moves only by Frame and Frames, so each expected volume or count follows from the
 * number of steps taken. Components made in code are injected while their object is inactive and
 * activated afterwards; the others are spawned from JSON.
 */
#include "AudioTestSupport.h"

#include "GameSystems/AudioManager/AmbientAudioPlayer.h"
#include "GameSystems/AudioManager/AudioPlayer.h"
#include "GameSystems/AudioManager/ButtonClickSound.h"
#include "GameSystems/AudioManager/CollisionSoundPlayer.h"
#include "GameSystems/AudioManager/CollisionsAudioPlayer.h"
#include "GameSystems/AudioManager/FadedAudioSource.h"
#include "GameSystems/AudioManager/ImpactSoundGate.h"
#include "GameSystems/AudioManager/ParticleSound.h"

#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;
using namespace AudioTestSupport;

namespace
{
class FakeButton final : public Behaviour, public IClickSource
{
public:
    Event<>& Clicked() override { return OnClick; }
    Event<> OnClick;
};
BIRDTOWN_REGISTER_COMPONENT(FakeButton)

class FakePickup final : public Behaviour, public ICollisionEnterSource
{
public:
    Event<const Collision&>& CollisionEntered() override { return Entered; }
    Event<const Collision&> Entered;
};
BIRDTOWN_REGISTER_COMPONENT(FakePickup)

struct FakeRig final : IListenerRigSource
{
    // Stays null until a test points it at a transform, which must outlive the fake's use.
    Transform* Rig = nullptr;
    Transform* LocomotionRigTransform() override { return Rig; }
};

class SoundComponentsTest : public AudioFixture
{
protected:
    // Initialised while the fixture is constructed, so the manager exists before a test body
    // spawns or injects a component.
    Velmora::Audio::AudioManager& Manager = MakeManager();

    // Returns the component on an inactive object, so the caller can still set fields such as
    // Sound before SetActive(true) enables it.
    template <typename T> T& Make(const char* name, bool injectNow = true)
    {
        GameObject& go = PersistentScene().CreateGameObject(name);
        // Must come before AddComponent: on an active object the component could be enabled before
        // its dependencies are injected.
        go.SetActive(false);
        T* component = go.AddComponent<T>();
        if (injectNow)
            Container.Inject(*component);
        return *component;
    }
};
} // namespace

TEST(ImpactSoundGateTest, CooldownAndThresholdDecideWhichImpactsSound)
{
    struct Hit
    {
        float Time;
        float Impulse;
        bool Sounds;
    };
    // The rows form a sequence, since one gate judges them all and remembers the last impact that
    // sounded. The third row is rejected for softness alone, and the fourth, at the same time,
    // passes because 0.30 - 0.20 reaches the 0.1 s cooldown.
    const Hit hits[] = {
        {0.20f, 1.0f, true},  // first
        {0.25f, 1.0f, false}, // 0.05 s later: inside the cooldown
        {0.30f, 0.4f, false}, // too soft, and it does not restart the cooldown
        {0.30f, 1.0f, true},  // 0.1 s after the first
        {0.45f, 0.5f, true},  // exactly the threshold plays
    };
    ImpactSoundGate gate;
    for (const Hit& h : hits)
        EXPECT_EQ(gate.Pass(h.Time, Vector3(0.0f, h.Impulse, 0.0f)), h.Sounds) << "at " << h.Time;
}

TEST_F(SoundComponentsTest, ImpactComponentsPlayThroughTheManager)
{
    auto& player = Make<CollisionSoundPlayer>("Crate");
    player.GetGameObject().SetActive(true);
    Frames(20); // past the first cooldown from game time 0
    EXPECT_FALSE(player.PlayImpact(Vector3(0.1f)));
    EXPECT_TRUE(Manager.BusyAudioSources().empty());
    // Without a sound set the manager reports it; the rule still ran.
    EXPECT_TRUE(player.PlayImpact(Vector3(0.0f, 2.0f, 0.0f)));

    // The pick-up's impact sound hears its pick-up only while enabled.
    GameObject& can = PersistentScene().CreateGameObject("Can");
    // Inactive while it is assembled, so the subscription counted below is made on activation,
    // after injection.
    can.SetActive(false);
    auto* pickup = can.AddComponent<FakePickup>();
    auto* sounds = can.AddComponent<CollisionsAudioPlayer>();
    Container.Inject(*sounds);
    can.SetActive(true);
    EXPECT_EQ(pickup->Entered.HandlerCount(), 1u);
    sounds->SetEnabled(false);
    EXPECT_EQ(pickup->Entered.HandlerCount(), 0u);
}

TEST_F(SoundComponentsTest, ParticleHitsSoundOnlyAboveThreeMetresASecond)
{
    auto roots = Spawn(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Splash", "components": [
        {"type": "ParticleSound", "_onCollisionSound": "sounds/ImpactWood"}]}]})"));
    auto* particles = roots.front()->GetComponent<ParticleSound>();
    // Each hit is a position followed by a velocity. The speeds are 3.0, 3.01 and 5.0; the first
    // is exactly at the limit and stays silent, so two hits sound. The direction does not matter,
    // as the downward hit shows.
    const ParticleSound::ParticleHit hits[] = {
        {{1.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
        {{2.0f, 0.0f, 0.0f}, {0.0f, -3.01f, 0.0f}},
        {{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}},
    };
    EXPECT_EQ(particles->OnParticleHits(hits), 2);
    ASSERT_EQ(Manager.BusyAudioSources().size(), 2u);
    // The first busy source sits at the second hit's position, because the first hit took no
    // source.
    EXPECT_EQ(Manager.BusyAudioSources()[0]->GetTransform().GetPosition(), Vector3(2.0f, 0.0f, 0.0f));

    auto& silent = Make<ParticleSound>("Dust");
    EXPECT_EQ(silent.OnParticleHits(hits), 0) << "no sound set plays nothing";
}

TEST_F(SoundComponentsTest, AmbientLoopStartsBeforeTheFirstFrameAndStopsOnRequest)
{
    auto roots = Spawn(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Fountain", "components": [
        {"type": "AmbientAudioPlayer", "_ambientSound": "sounds/AmbientWind"}]}]})"));
    auto* ambient = roots.front()->GetComponent<AmbientAudioPlayer>();
    // Spawning alone does not start the loop; the first Frame() does.
    EXPECT_TRUE(Manager.BusyLoopAudioSources().empty());
    Frame();
    EXPECT_EQ(Manager.BusyLoopAudioSources().size(), 1u);
    Frames(200);
    EXPECT_EQ(Manager.BusyLoopAudioSources().size(), 1u) << "the loop keeps going";
    ambient->StopAmbientSound();
    EXPECT_TRUE(Manager.BusyLoopAudioSources().empty());
    ambient->PlayAmbientSound();
    EXPECT_EQ(Manager.BusyLoopAudioSources().size(), 1u);
    // Destroying the object while its loop plays must also stop the loop. The frames that follow
    // give the destruction time to take effect, and 30 free sources mean the borrowed one went
    // back to the pool.
    Object::Destroy(&ambient->GetGameObject());
    Frames(3);
    EXPECT_TRUE(Manager.BusyLoopAudioSources().empty());
    EXPECT_EQ(Manager.FreeAudioSources().size(), 30u);
}

TEST_F(SoundComponentsTest, ClickSoundsAtTheBirdsRig)
{
    GameObject& rig = PersistentScene().CreateGameObject("Rig");
    // Away from the button, which is left at its default position, so the final comparison can
    // tell the rig's place from the button's.
    rig.GetTransform().SetPosition({4.0f, 1.0f, -2.0f});
    FakeRig locomotion;
    locomotion.Rig = &rig.GetTransform();
    auto collection = SoundCollection::Load(Runtime.Assets(), "sounds/SoundCollection");
    ASSERT_NE(collection->ButtonClickSound(), nullptr);
    // Both bindings have to exist before Inject is called on the click component below.
    Container.Bind<IListenerRigSource, FakeRig>().FromInstance(locomotion);
    Container.Bind<SoundCollection>().FromInstance(*collection);

    GameObject& buttonObject = PersistentScene().CreateGameObject("Button");
    buttonObject.SetActive(false);
    auto* button = buttonObject.AddComponent<FakeButton>();
    auto* click = buttonObject.AddComponent<ButtonClickSound>();
    Container.Inject(*click);
    buttonObject.SetActive(true);

    button->OnClick.Invoke();
    ASSERT_EQ(Manager.BusyAudioSources().size(), 1u);
    EXPECT_EQ(Manager.BusyAudioSources()[0]->GetTransform().GetPosition(), rig.GetTransform().GetPosition());
}

TEST_F(SoundComponentsTest, PlaylistRunsOnFromARandomClipAndStopsUntilPlay)
{
    // Find a seed whose first pick of three is clip 2.
    uint32_t seed = 1;
    for (;; ++seed)
    {
        Random::Seed(seed);
        if (Random::Range(0, 3) == 2)
            break;
    }
    // The search loop used up the draw it was looking for, so the same seed is set again. The
    // player's first pick then repeats it, provided nothing draws a random number between here and
    // the spawn.
    Random::Seed(seed);
    auto roots = Spawn(nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Radio", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "AudioPlayer", "Source": {"ref": 1, "component": "AudioSource"},
         "Clips": ["sounds/clips/Click", "sounds/clips/ImpactWood", "sounds/clips/StarUp1"]}]}]})"));
    auto* player = roots.front()->GetComponent<AudioPlayer>();
    auto* source = roots.front()->GetComponent<AudioSource>();
    ASSERT_TRUE(player->IsPlaying());
    std::vector<int> order{player->CurrentClip()};
    // Records a clip only when it changes. The limit of 400 frames, 8 s of game time, ends the
    // loop if the playlist gets stuck.
    for (int frame = 0; frame < 400 && order.size() < 4; ++frame)
    {
        Frame(0.02f);
        if (player->CurrentClip() != order.back())
            order.push_back(player->CurrentClip());
    }
    // Only the first clip is random; after that the list runs in order and wraps, from 2 to 0.
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 2}));

    player->Stop();
    // 0.6 s without a restart shows that a stopped player does not take the silence for the end of
    // a clip and move on.
    Frames(30, 0.02f);
    EXPECT_FALSE(source->IsPlaying());
    int current = player->CurrentClip();
    // Play after Stop keeps the current clip and starts it again from its beginning, with no new
    // random pick.
    player->Play();
    EXPECT_EQ(player->CurrentClip(), current);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
}

TEST_F(SoundComponentsTest, PlaylistWithoutPlayOnAwakeOrClipsStaysSilent)
{
    auto roots = Spawn(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Quiet", "components": [{"type": "AudioSource", "playOnAwake": false},
            {"type": "AudioPlayer", "Source": {"ref": 1, "component": "AudioSource"}, "PlayOnAwake": false,
             "Clips": ["sounds/clips/Click"]}]},
        {"id": 2, "name": "Empty", "components": [{"type": "AudioSource", "playOnAwake": false},
            {"type": "AudioPlayer", "Source": {"ref": 2, "component": "AudioSource"}}]}]})"));
    auto* quiet = roots[0]->GetComponent<AudioPlayer>();
    Frames(5);
    EXPECT_FALSE(quiet->IsPlaying());
    quiet->Play();
    EXPECT_TRUE(roots[0]->GetComponent<AudioSource>()->IsPlaying());

    // This player leaves PlayOnAwake at its default and has no clips; even an explicit Play must
    // then do nothing.
    auto* empty = roots[1]->GetComponent<AudioPlayer>();
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());
}

TEST_F(SoundComponentsTest, FadedSourceFadesInBorrowsAndFadesOutReturns)
{
    auto& faded = Make<FadedAudioSource>("Engine");
    // The clip lasts 0.5 s, so the 20 frames (1 s) run further down can only still be playing if
    // the source loops.
    faded.Sound = MakeSound(0.5f);
    faded.GetGameObject().SetActive(true);
    Frame(0.05f);
    ASSERT_TRUE(faded.HasSource());
    AudioSource* source = faded.CurrentSource();
    EXPECT_TRUE(source->GetLoop());
    // With the frame above this makes five steps of 0.05 s. Each raises the volume by 0.2, so it
    // reaches 1.0 at 0.25 s.
    Frames(4, 0.05f);
    EXPECT_NEAR(source->GetVolume(), 1.0f, 1e-5f) << "full about 0.25 s after IsPlaying";
    Frames(20, 0.05f);
    EXPECT_TRUE(source->IsPlaying()) << "loops on past its clip";

    faded.SetVolume(0.5f);
    // Two steps of 0.2 take the volume from 1.0 through 0.8 to 0.6, still short of the 0.5 asked
    // for.
    Frames(2, 0.05f);
    EXPECT_NEAR(source->GetVolume(), 0.6f, 1e-4f) << "glides by d per frame";

    faded.IsPlaying = false;
    // At 0.2 s the fade-out is unfinished, so the source is still held; it is given back only once
    // the fade ends.
    Frames(4, 0.05f);
    EXPECT_TRUE(faded.HasSource());
    Frames(2, 0.05f); // about 0.25 s, give or take the rounding of the steps
    EXPECT_FALSE(faded.HasSource());
    EXPECT_FALSE(source->IsPlaying());
    Frames(2, 0.05f);
    EXPECT_EQ(Manager.FreeAudioSources().size(), 30u);

    faded.SetVolume(0.1f); // ignored without a source
    faded.IsPlaying = true;
    Frame(0.05f);
    ASSERT_TRUE(faded.HasSource());
    // One step up from silence gives 0.2. Had the 0.1 set above been remembered, the volume would
    // have stopped there.
    EXPECT_NEAR(faded.CurrentSource()->GetVolume(), 0.2f, 1e-4f);
}

TEST_F(SoundComponentsTest, FadedSourceRetriesEveryFrameWhileThePoolIsFull)
{
    Velmora::Audio::SoundPtr hold = MakeSound(10.0f);
    Velmora::Audio::SoundPtr brief = MakeSound(0.3f);
    // Takes all 30 sources. Only the first sound is brief, so the first source is the one that
    // comes free.
    for (int i = 0; i < 30; ++i)
        Manager.PlaySound(i == 0 ? brief : hold, Vector3(0.0f));
    auto& faded = Make<FadedAudioSource>("Siren");
    faded.Sound = MakeSound(1.0f);
    faded.GetGameObject().SetActive(true);
    // 0.25 s is less than the brief sound's 0.3 s, so the pool is still full; five more frames
    // reach 0.5 s. The faded source gets no new request in between, so it has to keep trying by
    // itself.
    Frames(5, 0.05f);
    EXPECT_FALSE(faded.HasSource());
    Frames(5, 0.05f); // the brief one-shot has ended and freed its source
    EXPECT_TRUE(faded.HasSource());
    EXPECT_EQ(faded.CurrentSource(), Manager.AllSources()[0]);
}

TEST_F(SoundComponentsTest, FallingCrateSoundsWhereItLandsOnceAndAFeatherDoesNot)
{
    Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));
    GameObject& floor = PersistentScene().CreateGameObject("Floor");
    // The floor is 1 high and centred at -0.5, which puts its top at y = 0.
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});

    auto roots = Spawn(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Crate", "transform": {"position": [0, 1.5, 0]},
         "components": [{"type": "CollisionSoundPlayer", "_collisionSound": "sounds/ImpactWood"}]},
        {"id": 2, "name": "Feather", "transform": {"position": [5, 0.52, 0]},
         "components": [{"type": "CollisionSoundPlayer", "_collisionSound": "sounds/ImpactWood",
                         "_impulseThreshold": 50}]}]})"));
    for (GameObject* go : roots)
    {
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>()->SetMass(1.0f);
    }
    Frames(10, 0.02f); // let the cooldown from game time 0 pass before the crate lands
    int sounds = 0;
    // Starts at zero, so a sound begun during the frames above and still playing is counted as
    // well.
    size_t busy = 0;
    for (int i = 0; i < 60; ++i)
    {
        Frame(0.02f);
        if (Manager.BusyAudioSources().size() > busy)
            sounds += static_cast<int>(Manager.BusyAudioSources().size() - busy);
        // Updated when the number falls too; otherwise a second sound after the first had ended
        // would go uncounted.
        busy = Manager.BusyAudioSources().size();
    }
    ASSERT_EQ(sounds, 1) << "one knock for the crate, none for the feather";
    // The crate falls at x = 0 and the feather at x = 5, so the position tells which of them made
    // the sound.
    EXPECT_NEAR(Manager.AllSources()[0]->GetTransform().GetPosition().x, 0.0f, 0.5f);
}
