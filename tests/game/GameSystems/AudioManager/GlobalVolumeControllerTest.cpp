/*
 * Drives the listener's volume through container start-up and timed frames, checking the fades
 * that a scene start, a death, a revive and a scene load cause. Start() binds the fake event
 * sources, runs the installer and then the container's start-up steps; the tests invoke the fakes'
 * events and advance in 0.1 s frames, so ten frames make a second. The last test uses its own
 * container to check what AudioManagerInstaller binds.
 */
#include "AudioTestSupport.h"

#include "GameSystems/AudioManager/AudioManagerInstaller.h"
#include "GameSystems/AudioManager/GlobalVolumeController.h"
#include "GameSystems/AudioManager/GlobalVolumeInstaller.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

using namespace Engine;
using namespace AudioTestSupport;
using Velmora::Audio::GlobalVolumeController;

namespace
{
// Listed as the first base, so the fakes are built before AudioFixture and destroyed after it;
// they outlive the container they are bound into.
struct VolumeServices
{
    FakeSceneLoading Loading;
    FakePlayerHealth Health;
};

class GlobalVolumeControllerTest : public VolumeServices, public AudioFixture
{
protected:
    float Volume() { return AudioListener::GetVolume(Runtime); }

    // As the installer's context does it: bind, make at start, then the initialise list.
    GlobalVolumeController& Start(bool withHealth = true)
    {
        Container.Bind<ISceneLoadStartSource, FakeSceneLoading>().FromInstance(Loading);
        if (withHealth)
            Container.Bind<IPlayerDeathSource, FakePlayerHealth>().FromInstance(Health);
        GameObject& installers = PersistentScene().CreateGameObject("Installers");
        installers.AddComponent<Velmora::Audio::GlobalVolumeInstaller>()->InstallBindings(Container);
        Container.ResolveEagerBindings();
        Container.RunInitialize();
        return Container.Resolve<GlobalVolumeController>();
    }
};
} // namespace

TEST_F(GlobalVolumeControllerTest, SceneStartFadesInBetweenThreeAndSixSecondsOfRealTime)
{
    AudioListener::SetVolume(Runtime, 0.0f);
    Start();
    Runtime.GetTime().SetTimeScale(0.0001f); // real time, whatever the game's pace
    // 2.9 s is still inside the three-second wait. At 4.5 s the three-second fade is half done,
    // hence 0.5, and 6.1 s is past its end. One frame moves the volume by about 0.033, which the
    // 0.04 tolerance covers.
    Frames(29, 0.1f);
    EXPECT_FLOAT_EQ(Volume(), 0.0f);
    Frames(16, 0.1f);
    EXPECT_NEAR(Volume(), 0.5f, 0.04f);
    Frames(16, 0.1f);
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
}

TEST_F(GlobalVolumeControllerTest, DeathFadesOutAndALoadMutesAtOnceOverAnyFade)
{
    Start();
    Frames(61, 0.1f);
    ASSERT_FLOAT_EQ(Volume(), 1.0f);
    Health.Died.Invoke();
    Frames(15, 0.1f);
    EXPECT_NEAR(Volume(), 0.5f, 0.04f);
    Frames(16, 0.1f);
    EXPECT_FLOAT_EQ(Volume(), 0.0f);

    // A revive brings the sound back with no delay, and a second death fades it out again.
    Health.Revived.Invoke();
    Frames(31, 0.1f);
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
    Health.Died.Invoke();
    Frames(31, 0.1f);
    EXPECT_FLOAT_EQ(Volume(), 0.0f);

    // A fade-in still waiting must not undo the mute of a scene load.
    Container.Resolve<GlobalVolumeController>().EnableAudioSmooth();
    // After 3.5 s the fade-in has begun but is far from full, so the load interrupts a fade in
    // progress.
    Frames(35, 0.1f);
    ASSERT_GT(Volume(), 0.0f);
    Loading.Started.Invoke();
    EXPECT_EQ(Volume(), 0.0f);
    // Four more seconds would have completed that fade, so silence here shows it was cancelled,
    // not just reset once.
    Frames(40, 0.1f);
    EXPECT_EQ(Volume(), 0.0f);
}

TEST_F(GlobalVolumeControllerTest, WorksWithoutThePlayerAndLetsGoWhenDisposed)
{
    Start(false);
    EXPECT_EQ(Loading.Started.HandlerCount(), 1u);
    Container.RunDispose();
    EXPECT_EQ(Loading.Started.HandlerCount(), 0u);
    // Seven seconds outlast the whole wait and fade of a scene start.
    Frames(70, 0.1f);
    EXPECT_EQ(Volume(), 1.0f) << "nothing was faded (the listener starts at full volume)";
}

TEST_F(GlobalVolumeControllerTest, AudioManagerInstallerBindsTheSceneManagerAndTheCollection)
{
    auto roots = Spawn(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "AudioManager", "components": [{"type": "AudioManager"}]},
        {"id": 2, "name": "Installers", "components": [
            {"type": "AudioManagerInstaller", "_audioManager": {"ref": 1, "component": "AudioManager"},
             "_soundCollection": "sounds/SoundCollection"}]}]})"));
    DiContainer container(Runtime);
    roots[1]->GetComponent<Velmora::Audio::AudioManagerInstaller>()->InstallBindings(container);
    // Compares addresses: the binding must give the spawned component itself, not a second
    // manager.
    EXPECT_EQ(&container.Resolve<Velmora::Audio::AudioManager>(),
              roots[0]->GetComponent<Velmora::Audio::AudioManager>());
    EXPECT_NE(container.Resolve<SoundCollection>().ButtonClickSound(), nullptr);
}
