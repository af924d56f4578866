/*
 * Drives pausing through direct calls and through application focus, and checks its effect on
 * ticking, physics and time scale together. The fixture puts the three components on one object,
 * injects them and runs a frame before each test. Running() then reads the state that the pause
 * calls and the focus changes share.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/PhysicsRunner/PhysicsRunner.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"

using namespace Engine;

namespace
{
class PauseLogicTest : public TestSupport::RuntimeFixture
{
protected:
    DiContainer Container{Runtime};
    PersistentUpdateService* Ticks = nullptr;
    PhysicsRunner* Runner = nullptr;
    PauseLogic* Pause = nullptr;

    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        GameObject& go = PersistentScene().CreateGameObject("Game");
        Ticks = go.AddComponent<PersistentUpdateService>();
        Runner = go.AddComponent<PhysicsRunner>();
        Pause = go.AddComponent<PauseLogic>();
        Container.Bind<PersistentUpdateService>().FromInstance(*Ticks);
        Container.Bind<PhysicsRunner>().FromInstance(*Runner);
        // Injection comes before EndBatch, so the components have their dependencies by the time
        // the batch hands the object over.
        Container.InjectGameObject(go);
        Runtime.Behaviours().EndBatch({&go});
        Frame();
    }

    bool Running() const
    {
        bool ticking = Ticks->IsEnabled();
        bool stepping = Runner->NeedToUpdatePhysics();
        bool fullSpeed = Runtime.GetTime().TimeScale() == 1.0f;
        // The three switches are also compared with each other, so a half-applied pause fails the
        // test even where the caller expects false.
        EXPECT_EQ(ticking, stepping);
        EXPECT_EQ(ticking, fullSpeed);
        return ticking && stepping && fullSpeed;
    }
};
} // namespace

TEST_F(PauseLogicTest, PauseFreezesTicksPhysicsAndTimeAndUnpauseRestoresThem)
{
    ASSERT_TRUE(Running());
    Pause->Pause();
    EXPECT_FALSE(Running());
    EXPECT_FLOAT_EQ(Runtime.GetTime().TimeScale(), PauseLogic::PausedTimeScale);
    Pause->Pause();
    // One Unpause must undo two Pause calls, so pauses are not counted.
    Pause->Unpause();
    EXPECT_TRUE(Running()) << "pausing twice and unpausing once leaves the game running";
}

TEST_F(PauseLogicTest, UnpauseWhileRunningChangesNothing)
{
    // A scale other than 1 reveals an Unpause that writes full speed although nothing was paused.
    Runtime.GetTime().SetTimeScale(0.5f);
    Pause->Unpause();
    EXPECT_FLOAT_EQ(Runtime.GetTime().TimeScale(), 0.5f);
}

TEST_F(PauseLogicTest, FocusPausesAndResumesButNotUnderAnOpenScreen)
{
    Runtime.SetApplicationFocus(false);
    EXPECT_FALSE(Running());
    Runtime.SetApplicationFocus(true);
    EXPECT_TRUE(Running());

    Pause->Pause(); // a screen opens
    Runtime.SetApplicationFocus(false);
    Runtime.SetApplicationFocus(true);
    EXPECT_FALSE(Running()) << "regaining focus keeps the game paused while the screen is open";
    Pause->Unpause();
    EXPECT_TRUE(Running());
}
