// The instant coins over the street in the town: the bird flown into one collects it at once, the saved money
// rises by its amount, coin icons fly to the HUD counter, which counts up when they arrive, and the coin shrinks
// away.
#include "support/TownPlay.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "Interactables/MoneyCollector/MoneyPickupUiFly.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "UI/HUD/MoneyCounter.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class SkyCoinsInTownTest : public TestSupport::TownPlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TownPlayFixture::SetUp());
        Run(1.0f);
    }
    int SavedMoney() const
    {
        auto stored = Contexts.ProjectContainer().Resolve<SaveLoadService>().Load<nlohmann::json>(
            PlayerLocalDataManager::PLAYER_LOCAL_DATA);
        return stored ? stored->value("Money", -1) : -1;
    }
};
} // namespace

TEST_F(SkyCoinsInTownTest, FlyingIntoACoinCollectsItAtOnceAndTheCounterCountsUpWhenItsIconsArrive)
{
    GameObject* coin = Town->Find("SkyCoin_2");
    ASSERT_NE(coin, nullptr);
    auto* pickup = coin->GetComponent<MoneyPickupUiFly>();
    MoneyCounter* counter = Town->FindObjectOfType<MoneyCounter>();
    ASSERT_TRUE(pickup != nullptr && counter != nullptr);
    PlayerLocalDataManager& records = Contexts.ProjectContainer().Resolve<PlayerLocalDataManager>();
    const int before = records.Data().Money;
    const int shown = counter->ShownMoney();

    Bird->Teleport(coin->GetTransform().GetPosition());
    for (int frame = 0; frame < 60 && !pickup->IsBeingCollected(); ++frame)
        Frame();
    ASSERT_TRUE(pickup->IsBeingCollected()) << "the bird's presence collects it";
    EXPECT_EQ(records.Data().Money, before + 5);
    EXPECT_EQ(SavedMoney(), before + 5) << "saved";
    EXPECT_EQ(counter->ShownMoney(), shown) << "the icons are still on their way";
    Run(counter->FlightDuration() + 1.0f);
    EXPECT_EQ(counter->ShownMoney(), shown + 5);
    EXPECT_FALSE(coin->ActiveSelf()) << "shrunk away";
    EXPECT_TRUE(Town->Find("SkyCoin_0")->ActiveSelf()) << "the others wait for the bird";
}
