// The store panel in the town as the game loads it: its store button offers the first cash pack at its price,
// a press buys it through the store and pays its 2500 once, the next press offers and pays the next pack, a
// second press within half a second does nothing, and the presses reach the game-analytics stand-in. The
// panel's buttons are joint-driven levers; the test raises their press as the lever's travel would.
#include "support/TownPlay.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "Interactables/StorePanel/InAppBuyer.h"
#include "Sockets/ArticulatedMechs/ArticulateActivator.h"

#include "platform/analytics/GameAnalyticsStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <string>

namespace
{

class StorePanelInTownTest : public TestSupport::TownPlayFixture
{
protected:
    InAppBuyer* Buyer = nullptr;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Run(0.5f);
        Engine::GameObject* panel = Town->Find("StorePanel");
        ASSERT_NE(panel, nullptr);
        Buyer = panel->GetComponent<InAppBuyer>();
        ASSERT_NE(Buyer, nullptr);
    }
    void PressLever(const char* name)
    {
        Engine::GameObject* lever = Town->Find(name);
        ASSERT_NE(lever, nullptr);
        lever->GetTransform().Find("Handle")->GetGameObject().GetComponent<ArticulateActivator>()->OnPress.Invoke();
    }
    PlayerLocalDataManager& Records() { return Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>(); }
};

TEST_F(StorePanelInTownTest, TheStoreButtonPaysEachCashPackOnceAndOffersTheNext)
{
    ASSERT_NE(Buyer->CurrentItem(), nullptr);
    EXPECT_EQ(Buyer->CurrentItem()->SKU(), "com.VelmoraGames.ABitofCash");
    EXPECT_EQ(Buyer->ButtonText(), "0.99 USD");
    const int before = Records().Data().Money;

    PressLever("StoreButton");
    PressLever("StoreButton");
    Run(0.2f);
    EXPECT_EQ(Records().Data().Money - before, 2500) << "the first pack, once";
    EXPECT_TRUE(Records().Data().PurchasedInApps.contains("com.VelmoraGames.ABitofCash"));
    EXPECT_TRUE(Records().Data().GrantedMoneyPacks.contains("com.VelmoraGames.ABitofCash"));
    EXPECT_EQ(Buyer->CurrentItem()->SKU(), "com.VelmoraGames.SomePocketMoney") << "the panel offers the next";

    Buyer->UpdateBuyer(ItemStorageType::LocalSave);
    Run(0.2f);
    EXPECT_EQ(Records().Data().Money - before, 2500) << "a refresh pays nothing again";

    Run(0.5f);
    PressLever("StoreButton");
    Run(0.2f);
    EXPECT_EQ(Records().Data().Money - before, 2500 + 5500);

    PressLever("RateUsButton");
    PressLever("CrossPromoButton");
    Run(0.5f);
    const auto& clicks = Platform::GameAnalyticsStandIn::Ensure(Runtime).AdEvents();
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[0].Type, Platform::AnalyticsAdType::InApp);
    EXPECT_EQ(clicks[0].Placement, "com.VelmoraGames.ABitofCash");
    EXPECT_EQ(clicks[1].Placement, "com.VelmoraGames.SomePocketMoney");
    EXPECT_EQ(clicks[2].Type, Platform::AnalyticsAdType::RateUs);
    EXPECT_EQ(clicks[2].Placement, "rate_us");
    EXPECT_EQ(clicks[3].Type, Platform::AnalyticsAdType::CrossPromotion);
    EXPECT_EQ(clicks[3].SdkName, "Velmora");
}

} // namespace
