/*
 * Plays the hub's cage quest from start to finish through touch input. The bird gets the quest
 * from the pigeon, carries the key to the lock and lets go, and the opened cage then counts
 * towards the task. After that the game is saved and the town loaded again, to show that the cage
 * comes back open without counting twice. The fixture's pointers belong to the loaded scene, so
 * the town and then the cage have to be looked up again after a reload.
 */
#include "support/TownPlay.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/Cages/RireCageLogic.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "QuestSystem/Quest.h"
#include "QuestSystem/QuestContainer.h"
#include "QuestSystem/QuestTask.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"
#include "UI/HUD/GameUserInterfaceFacade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

// The hub's cage with the free-the-bird quest of the pigeon at the hub's way in, the town's earlier quests
// done. Played with touches: the stick, drags, the grab button.
class CagesInTownTest : public TestSupport::TownPlayFixture
{
protected:
    RireCageLogic* Cage = nullptr;
    Pickup* Key = nullptr;
    QuestContainer* Giver = nullptr;

    // Runs ahead of the town's loading, so the quest givers find the earlier quests already
    // completed when they start.
    void BeforeTownLoads() override
    {
        for (const char* id :
             {"quest_pigeon_droppings", "quest_pigeon_smash", "quest_pigeon_drone", "quest_highest_point"})
            Records().ChangeQuestCompleted(id);
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(FindCage());
    }
    void FindCage()
    {
        // Cleared first, so that a search that finds no cage after a reload fails the assertion
        // instead of passing on the previous scene's pointer.
        Cage = nullptr;
        for (RireCageLogic* cage : Town->FindObjectsOfType<RireCageLogic>(true))
            Cage = cage;
        ASSERT_NE(Cage, nullptr);
        GameObject* stand = Town->Find("HubKeyStand");
        ASSERT_NE(stand, nullptr);
        Key = stand->GetTransform().Find("HubCageKey")->GetGameObject().GetComponent<Pickup>();
        for (QuestContainer* giver : Town->FindObjectsOfType<QuestContainer>())
            if (giver->GetGameObject().GetName() == "PigeonGiver_Hub")
                Giver = giver;
        ASSERT_NE(Giver, nullptr);
        Frames(30);
        ASSERT_NO_FATAL_FAILURE(FindStick());
    }
    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }
    // Goes through Giver on every call, so it follows the giver to the new scene after a reload.
    // The giver must have at least one quest with one task, since neither list is checked for
    // being empty.
    QuestTask& Task() { return *Giver->GetQuests().front()->Tasks.front(); }
    // Looks at the right paw alone. An empty paw gives false, and the null check has to come
    // before the grip is asked for its pickup.
    bool Holds(const Pickup* pickup) const
    {
        const GripBase* held = Grabber->GrabbedGripRight();
        return held != nullptr && held->GetPickup() == pickup;
    }
    void PressGrab() { Press(Hud->GrabButton(), 0.15f); }
};

TEST_F(CagesInTownTest, TheKeyCarriedIntoACagesLockFreesItsBirdTheTaskCountsItAndAReloadKeepsItOpen)
{
    // To the pigeon at the hub's way in for the quest.
    PlaceBird(Giver->GetTransform().GetPosition() + Vector3(1.0f, 0.05f, 0.0f));
    ASSERT_TRUE(RunUntil(30.0f, [&] { return Task().IsActivated; })) << "the pigeon gives the quest";
    EXPECT_EQ(Task().SubTaskCompletedCount, 0);

    // Beside the key on its post, turned to it and grabbed.
    PlaceBird(Key->GetTransform().GetPosition() + Vector3(1.2f, -0.5f, 0.0f));
    Run(0.5f);
    ASSERT_TRUE(AimAt(Key->GetTransform()));
    PressGrab();
    ASSERT_TRUE(RunUntil(3.0f, [&] { return Holds(Key); })) << "the key is in the paw";

    // Turned to the cage and walked up to its lock until the lock has the key in reach, then let go.
    ASSERT_TRUE(AimAt(Cage->GetTransform()));
    SocketBase* lock = Cage->LockSocket();
    Socketable* keySocketable = Key->GetGameObject().GetComponent<Socketable>();
    HoldStick(0.4f);
    // The result is stored instead of asserted on the spot, because a failing assertion would
    // leave the test with the stick still held.
    const bool atLock = RunUntil(6.0f, [&] { return lock->Hovering() == keySocketable; });
    ReleaseStick();
    ASSERT_TRUE(atLock) << "the key in the paw reached the lock";
    // The same button that picked the key up now lets it go. The lock must already be hovering
    // over the key, which is why the walk above waits for exactly that.
    PressGrab();
    ASSERT_TRUE(RunUntil(1.0f, [&] { return lock->IsAttached(); })) << "the key snapped in";
    EXPECT_TRUE(RunUntil(4.0f, [&] { return Cage->IsOpen(); })) << "the door opens 3 s after";
    EXPECT_EQ(Task().SubTaskCompletedCount, 1) << "the task counts the freed bird";
    EXPECT_TRUE(Task().IsCompleted);

    // Saved explicitly, so the reload that follows has the opened cage and the finished quest to
    // restore from.
    Records().SaveData();
    std::string error;
    ASSERT_TRUE(LoadTownScene(error)) << error;
    // The town must be found before the cage, because FindCage searches through Town.
    ASSERT_NO_FATAL_FAILURE(FindTown());
    ASSERT_NO_FATAL_FAILURE(FindCage());
    Run(1.0f);
    EXPECT_TRUE(Cage->IsOpen()) << "open again after the reload";
    EXPECT_FALSE(Cage->Rire()->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(Task().IsQuestCompletedFromSave) << "the saved quest holds the count";
    // The completion comes from the save, while this counter starts again at zero. A 1 here would
    // mean that restoring the cage had announced another freed bird.
    EXPECT_EQ(Task().SubTaskCompletedCount, 0) << "restoring the cage counts it no second time";
}

} // namespace
