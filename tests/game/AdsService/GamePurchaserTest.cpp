#include "AdsService/Purchasing/GamePurchaser.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "PublisherSDK/BrisvaneManager.h"

#include "platform/purchasing/PurchasingStandIn.h"
#include "platform/savekit/KeyValueSaveStore.h"

#include "engine/core/GameObject.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The purchaser on the desktop store, with the player record on a real save store in the test's data folder.
class GamePurchaserTest : public TestSupport::RuntimeFixture
{
protected:
    // Members are destroyed in reverse order, so the player record goes before the save service,
    // and that before the store beneath it. Keep the declarations in this order.
    std::unique_ptr<Platform::KeyValueSaveStore> Store;
    SaveLoadService Saves;
    PlayerLocalDataManager Player;
    Platform::PurchasingStandIn& Shop = Platform::PurchasingStandIn::Ensure(Runtime);
    GamePurchaser* Purchaser = nullptr;
    std::vector<std::string> Events;
    std::vector<std::string> Failures;

    void SetUp() override
    {
        Store = std::make_unique<Platform::KeyValueSaveStore>(DataFolder.Path / Platform::KeyValueSaveStore::FileName);
        Saves.Construct(*Store);
        Player.Construct(Saves);
    }
    // A grant sets this static flag, which would otherwise carry over into the next test.
    void TearDown() override { BrisvaneManager::noAds = false; }
    // Kept apart from SetUp so that a test can change the shop first, as the failing connection
    // does. The record and the subscriptions are in place before the first frame, so nothing
    // raised in that frame is missed.
    void Place()
    {
        Purchaser = PersistentScene().CreateGameObject("Purchaser").AddComponent<GamePurchaser>();
        Purchaser->Construct(Player);
        Purchaser->OnNoAdsPurchased.Subscribe([this] { Events.push_back("noAds"); });
        Purchaser->OnGrandNoAdsPurchased.Subscribe([this] { Events.push_back("grand"); });
        Purchaser->OnPurchaseFailedMessage.Subscribe([this](const std::string& message)
                                                     { Failures.push_back(message); });
        Frame();
    }
    // The record as the store holds it now, read by a second owner.
    PlayerLocalData Stored()
    {
        // A fresh manager has no record in memory yet, so it shows what was really saved and not
        // what Player still holds.
        PlayerLocalDataManager reader;
        reader.Construct(Saves);
        return reader.Data();
    }
};

TEST_F(GamePurchaserTest, BuyingNoAdsGrantsItIntoTheRecordAndTheSdkAndTheCallerHearsFirst)
{
    Place();
    ASSERT_TRUE(Purchaser->PurchaserInitialized());
    EXPECT_EQ(Purchaser->GetPrice(GamePurchaser::PRODUCT_NO_ADS), "2.99 USD");
    // Starts as true, so the check below holds only if the callback ran and found the flag still
    // unset.
    bool flagWhenCalled = true;
    std::string bought;
    Purchaser->BuyNoAds(
        [&](const std::string& id)
        {
            bought = id;
            flagWhenCalled = Player.Data().NoAdsPurchased;
        });
    EXPECT_EQ(bought, GamePurchaser::PRODUCT_NO_ADS);
    EXPECT_FALSE(flagWhenCalled) << "the screen's callback runs before the grant";
    EXPECT_TRUE(Purchaser->NoAdsPurchased());
    EXPECT_FALSE(Purchaser->GrandNoAdsPurchased());
    EXPECT_TRUE(BrisvaneManager::noAds);
    EXPECT_EQ(Events, (std::vector<std::string>{"noAds"}));
    EXPECT_TRUE(Stored().NoAdsPurchased) << "the grant is saved at once";
}

TEST_F(GamePurchaserTest, TheGrandProductSetsBothFlagsAndRaisesBothEventsNoAdsFirst)
{
    Place();
    // An empty callback is allowed, and the grant happens without one.
    Purchaser->BuyGrandNoAds({});
    EXPECT_TRUE(Purchaser->NoAdsPurchased());
    EXPECT_TRUE(Purchaser->GrandNoAdsPurchased());
    EXPECT_EQ(Events, (std::vector<std::string>{"noAds", "grand"}));
    const PlayerLocalData stored = Stored();
    EXPECT_TRUE(stored.NoAdsPurchased);
    EXPECT_TRUE(stored.GrandNoAdsPurchased);
}

TEST_F(GamePurchaserTest, AStoreThatFailsToConnectLeavesThePurchaserUninitialisedAndPurchasesFail)
{
    // Must come before Place, because the purchaser connects to the store during the frame that
    // Place runs.
    Shop.InitializationFails = true;
    Place();
    EXPECT_FALSE(Purchaser->PurchaserInitialized());
    EXPECT_EQ(Purchaser->GetPrice(GamePurchaser::PRODUCT_NO_ADS), std::nullopt);
    Purchaser->BuyNoAds([](const std::string&) { ADD_FAILURE() << "no success without a store"; });
    ASSERT_EQ(Failures.size(), 1u);
    EXPECT_EQ(Failures[0], "Failed to buy product with id: Skyvarn.noads. Purchaser is not initialized!");
    EXPECT_FALSE(Purchaser->NoAdsPurchased());
}

TEST_F(GamePurchaserTest, ADeferredGrandPurchaseCompletesAsGrandEvenAfterALaterBaseBuy)
{
    Place();
    Shop.NextOutcome = Platform::PurchaseOutcome::Deferred;
    Purchaser->BuyGrandNoAds({});
    EXPECT_FALSE(Purchaser->NoAdsPurchased()) << "nothing is granted while the payment waits";
    // A second purchase, for the other product, fails while the first still waits. A purchaser
    // that remembered only the last product asked for would then grant the wrong one, so the
    // delivery has to go by its own product id.
    Shop.NextOutcome = Platform::PurchaseOutcome::Failed;
    Purchaser->BuyNoAds({});
    EXPECT_FALSE(Purchaser->NoAdsPurchased());

    Shop.CompleteDeferred();
    EXPECT_TRUE(Purchaser->GrandNoAdsPurchased()) << "the delivery runs its own product's grant";
    EXPECT_EQ(Events, (std::vector<std::string>{"noAds", "grand"}));
}

TEST_F(GamePurchaserTest, DeliveriesThatDoNotCheckAgainstTheStoreGrantNothing)
{
    Place();
    const Platform::StoreProduct grand = *Shop.FindProduct(GamePurchaser::PRODUCT_GRAND_NO_ADS);
    struct Case
    {
        const char* what;
        Platform::StorePurchase purchase;
    };
    Platform::StorePurchase noReceipt{grand, "forged.1", std::nullopt};
    Platform::StorePurchase madeUp{grand, "forged.2", Platform::PurchasingStandIn::MakeReceipt(grand, "forged.2", 1)};
    Platform::StorePurchase garbage{grand, "forged.3", std::string("{not json")};
    // One check of the base flag is enough for each case, because granting the grand product sets
    // both flags. Each refusal also reports one failure, which makes three after the loop.
    for (const Case& c : {Case{"no receipt", noReceipt}, Case{"a receipt the store never issued", madeUp},
                          Case{"a receipt that is no JSON", garbage}})
    {
        Shop.DeliverFromOutside(c.purchase);
        EXPECT_FALSE(Purchaser->NoAdsPurchased()) << c.what;
    }
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Failures.size(), 3u);

    // A real purchase's receipt handed in for another product is no more valid.
    Shop.NextOutcome = Platform::PurchaseOutcome::Deferred;
    Purchaser->BuyNoAds({});
    Platform::StorePurchase swapped{grand, "desktop.swapped", std::nullopt};
    // This delivery names the grand product and carries no receipt, while a base purchase is still
    // waiting. The waiting purchase must not help it through.
    Shop.DeliverFromOutside(swapped);
    EXPECT_FALSE(Purchaser->GrandNoAdsPurchased());
}

TEST_F(GamePurchaserTest, AStoreThatDeliversAPurchaseTwiceGrantsItOnce)
{
    Place();
    Shop.NextOutcome = Platform::PurchaseOutcome::Redelivered;
    int successes = 0;
    Purchaser->BuyNoAds([&](const std::string&) { ++successes; });
    // The second delivery of the same purchase must neither call back nor raise the event again,
    // so both counts stay at one.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Events, (std::vector<std::string>{"noAds"}));
}

TEST_F(GamePurchaserTest, RestoringIsReportedAsUnsupportedAndGrantsNothing)
{
    Place();
    std::string told;
    Purchaser->RestorePurchases([&](const std::string& message) { told = message; });
    // The outcome reaches the caller through the callback, already by the time RestorePurchases
    // returns.
    EXPECT_EQ(told, "RestorePurchases FAILED. Unsupported Platform.");
    EXPECT_FALSE(Purchaser->NoAdsPurchased());
    EXPECT_TRUE(Events.empty());
}

} // namespace
