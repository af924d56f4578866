// The money packs in the town: the paw aimed at one shows its icon and value on the HUD and the info button
// over it, aiming away hides them; the grab press then grants the pack once, and the saved money rises by it.
#include "support/TownPlay.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "GrabSystem/HandAttractor.h"
#include "Interactables/MoneyCollector/MoneyPack.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Sockets/Buttons/WorldButton.h"
#include "UI/HUD/GameUserInterfaceFacade.h"
#include "UI/HUD/InfoButtonService.h"
#include "UI/HUD/InteractionHoverView.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class MoneyPacksInTownTest : public TestSupport::TownPlayFixture
{
protected:
    InteractionHoverView* Hover = nullptr;
    InfoButtonService* Info = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Hover = Town->FindObjectOfType<InteractionHoverView>();
        Info = Town->FindObjectOfType<InfoButtonService>();
        Packs[0] = Town->Find("MoneyPack_0");
        Packs[1] = Town->Find("MoneyPack_1");
        ASSERT_TRUE(Hover != nullptr && Info != nullptr);
        ASSERT_TRUE(Packs[0] != nullptr && Packs[1] != nullptr);
        Frames(30);
    }
    GameObject* Packs[2] = {};
    GameObject& Pack(int i) { return *Packs[i]; }
    // The bird stands six metres short of the pack and looks down a little at a time until the paw's search
    // takes the pack's button.
    bool AimAt(GameObject& pack)
    {
        const Vector3 p = pack.GetTransform().GetPosition();
        Bird->Teleport({p.x, 0.05f, p.z - 6.0f});
        Run(0.5f);
        auto* attractor = Bird->GetComponentInChildren<HandAttractor>();
        for (int i = 0; i < 20; ++i)
        {
            if (attractor->WorldButton() == pack.GetComponent<WorldButton>())
                return true;
            DragFreeScreen({0.0f, -9.0f});
            Run(0.2f);
        }
        return false;
    }
    void PressGrab() { Press(Hud->GrabButton()); }
    int SavedMoney() const
    {
        auto stored = Contexts.ProjectContainer().Resolve<SaveLoadService>().Load<nlohmann::json>(
            PlayerLocalDataManager::PLAYER_LOCAL_DATA);
        return stored ? stored->value("Money", -1) : -1;
    }
};
} // namespace

TEST_F(MoneyPacksInTownTest, AimingAtAPackShowsItsValueOnTheHudAndAimingAwayHidesIt)
{
    EXPECT_FALSE(Hover->IsShown()) << "nothing is aimed at on arrival";

    ASSERT_TRUE(AimAt(Pack(0)));
    ASSERT_TRUE(Hover->IsShown());
    EXPECT_EQ(Hover->ShownText(), "100<sprite=0>");
    EXPECT_EQ(Info->Target(), &Pack(0).GetTransform()) << "the grab prompt floats over the pack";

    ASSERT_TRUE(AimAt(Pack(1)));
    ASSERT_TRUE(Hover->IsShown()) << "from one pack to the other";
    EXPECT_EQ(Hover->ShownText(), "250<sprite=0>");

    Bird->Teleport({0.0f, 0.05f, -30.0f});
    Run(0.5f);
    EXPECT_FALSE(Hover->IsShown());
    EXPECT_EQ(Hover->ShownText(), "");
    EXPECT_EQ(Info->Target(), nullptr);
}

TEST_F(MoneyPacksInTownTest, TheGrabPressOnAnAimedPackGrantsItOnceAndTheHudLetsGoOfIt)
{
    PlayerLocalDataManager& records = Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>();
    const int before = records.Data().Money;
    ASSERT_TRUE(AimAt(Pack(0)));
    ASSERT_TRUE(Hover->IsShown());

    PressGrab();
    EXPECT_EQ(records.Data().Money, before + 100);
    Run(1.0f);
    EXPECT_FALSE(Pack(0).ActiveSelf()) << "shrunk away";
    EXPECT_FALSE(Hover->IsShown()) << "a pack that is gone is no longer aimed at";
    PressGrab();
    Run(0.5f);
    EXPECT_EQ(records.Data().Money, before + 100) << "a pack pays once";
    EXPECT_EQ(SavedMoney(), before + 100);
}
