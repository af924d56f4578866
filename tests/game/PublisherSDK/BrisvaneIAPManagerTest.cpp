#include "PublisherSDK/BrisvaneIAPManager.h"
#include "SdkTestSupport.h"

#include "platform/attribution/AttributionSdkStandIn.h"
#include "platform/purchasing/PurchasingStandIn.h"

namespace
{

using Platform::PurchaseOutcome;

class BrisvaneIAPManagerTest : public SdkTestSupport::SdkFixture
{
protected:
    Platform::PurchasingStandIn* Store = nullptr;
    Engine::ManualClock UnixClock;

    void SetUp() override
    {
        SdkFixture::SetUp();
        Settings.configServerHost = "127.0.0.1:9";
        ASSERT_TRUE(Start());
        // Start from the present time, then hold it still: receipt ages are then exact to the
        // second however long the test takes. The time has to be read before the clock is
        // replaced.
        UnixClock.Set(static_cast<double>(BrisvaneManager::CurrentTimestampInSeconds()));
        BrisvaneManager::unixClock = &UnixClock;
        BrisvaneRemoteConfig::gameSettings.adjust_generic_iap_token = "";
        // Entries have the form product:token. The first one has a part too many and has to be
        // passed over, so the small cash pack finds its token in the third.
        BrisvaneRemoteConfig::gameSettings.adjust_iap_tokens =
            std::vector<std::string>{"cash_pack_small:tok:extra", "Skyvarn.noads:noadsTok", "cash_pack_small:cashTok"};
        BrisvaneRemoteConfig::gameSettings.adjust_id = "appTok";
        BrisvaneRemoteConfig::gameInternalSettings.s2s_adjust_iap_events = false;
        Store = &Platform::PurchasingStandIn::Ensure(*Runtime);
        // The store's purchases are reported with the placement "shop". The failure handler does
        // nothing, so a failed purchase leaves no event.
        Store->SetHandlers([](const Platform::StorePurchase& purchase) { Brisvane::SendIAP(purchase, "shop"); },
                           [](const std::string&, const std::string&) {});
        Plugin->ClearEvents();
    }
    std::vector<Platform::PublisherPluginStandIn::SentEvent> Purchases() const
    {
        std::vector<Platform::PublisherPluginStandIn::SentEvent> found;
        // A match at position 0 is a prefix test, which takes in both iap and iap_restore.
        for (const auto& event : Plugin->Events())
            if (event.Name.rfind("iap", 0) == 0)
                found.push_back(event);
        return found;
    }
    static nlohmann::json Context(const Platform::PublisherPluginStandIn::SentEvent& event)
    {
        return nlohmann::json::parse(nlohmann::json::parse(event.Json).at("context").get<std::string>());
    }
    void Report(Platform::StorePurchase purchase, const std::string& placement = "")
    {
        Brisvane::SendIAP(purchase, placement);
        Frame();
    }
    Platform::StorePurchase Bought(const std::string& productId, const std::string& transactionId,
                                   int64_t secondsAgo = 0)
    {
        Platform::StorePurchase purchase;
        // The product must exist in the store's catalogue, because the result of the lookup is
        // dereferenced unchecked.
        purchase.Product = *Store->FindProduct(productId);
        purchase.TransactionId = transactionId;
        // Receipt times are in milliseconds, hence the factor of 1000. An age of 3601 puts the
        // purchase one hour and one second before the held clock.
        purchase.Receipt = Platform::PurchasingStandIn::MakeReceipt(
            purchase.Product, transactionId, (static_cast<int64_t>(UnixClock.Now()) - secondsAgo) * 1000);
        return purchase;
    }
};

TEST_F(BrisvaneIAPManagerTest, EachOutcomeOfTheStoreGivesItsPurchaseEvents)
{
    struct Case
    {
        PurchaseOutcome Outcome;
        std::vector<std::string> Events;
    };
    // A redelivery gives two events from a single purchase. The cash pack is a consumable and
    // never a restore by age, so its iap_restore comes from an id that is already logged.
    const Case cases[] = {
        {PurchaseOutcome::Delivered, {"iap"}},
        {PurchaseOutcome::Failed, {}},
        {PurchaseOutcome::Deferred, {"iap"}},
        {PurchaseOutcome::Redelivered, {"iap", "iap_restore"}},
    };
    for (const Case& c : cases)
    {
        Plugin->ClearEvents();
        Store->NextOutcome = c.Outcome;
        Store->Purchase("cash_pack_small");
        Frame();
        if (c.Outcome == PurchaseOutcome::Deferred)
        {
            EXPECT_TRUE(Purchases().empty()) << "nothing before the store completes it";
            Store->CompleteDeferred();
            Frame();
        }
        std::vector<std::string> names;
        for (const auto& event : Purchases())
            names.push_back(event.Name);
        EXPECT_EQ(names, c.Events) << static_cast<int>(c.Outcome);
    }
}

TEST_F(BrisvaneIAPManagerTest, ANewPurchaseCarriesItsContextPlacementAndRevenue)
{
    Report(Bought("cash_pack_small", "T-1"), "shop");
    auto events = Purchases();
    ASSERT_EQ(events.size(), 1u);
    // Placement and product id are joined with an underscore. An empty placement stays empty, as
    // the second purchase below shows, and does not turn into the bare product id.
    EXPECT_EQ(nlohmann::json::parse(events[0].Json)["placement"], "shop_cash_pack_small");
    EXPECT_EQ(nlohmann::json::parse(events[0].Json)["batch_mode"], false);
    nlohmann::json context = Context(events[0]);
    // Parsed again as ordered_json, which keeps the members in the order they were written; the
    // plain json type would sort them.
    nlohmann::ordered_json ordered =
        nlohmann::ordered_json::parse(nlohmann::json::parse(events[0].Json).at("context").get<std::string>());
    std::vector<std::string> order;
    for (auto it = ordered.begin(); it != ordered.end(); ++it)
        order.push_back(it.key());
    EXPECT_EQ(order, (std::vector<std::string>{"product_id", "currency", "price", "transaction_id", "send_to_adjust",
                                               "event_token", "app_token", "json", "signature"}));
    EXPECT_EQ(context["event_token"], "cashTok") << "an entry with two colons never matches";
    EXPECT_EQ(context["price"], 0.99);
    EXPECT_EQ(context["signature"], "desktop-signature");
    // A reference to the live list, so the size checked at the end includes whatever the second
    // purchase adds.
    auto& tracked = Platform::AttributionSdkStandIn::Ensure(*Runtime).TrackedEvents();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].Token, "cashTok");
    EXPECT_EQ(tracked[0].Revenue, 0.99);
    EXPECT_EQ(tracked[0].TransactionId, "T-1");

    // With this on, the event asks the server to pass the purchase on, and the client must not
    // track it as well, or the revenue would count twice.
    BrisvaneRemoteConfig::gameInternalSettings.s2s_adjust_iap_events = true;
    Report(Bought("cash_pack_small", "T-2"));
    events = Purchases();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(events[1].Json)["placement"], "");
    EXPECT_EQ(Context(events[1])["send_to_adjust"], true);
    EXPECT_EQ(tracked.size(), 1u) << "the server forwards it";
}

TEST_F(BrisvaneIAPManagerTest, RestoresAreToldApartByAgeAndByTheExactTransactionId)
{
    // Just over an hour old and not a consumable, so it is a restore by age. Its id does not enter
    // the log, which begins with "fresh-old" below.
    Report(Bought("Skyvarn.noads", "old", 3601));
    Report(Bought("cash_pack_small", "fresh-old", 7200)); // consumables are never restores by age
    // Logged first so that "ab" is contained in the log's text as part of another id. A plain text
    // search would then take the next purchase for a restore.
    Report(Bought("cash_pack_small", "xaby"));
    Report(Bought("cash_pack_small", "ab")); // part of a logged id, still new
    Report(Bought("cash_pack_small", "ab"));
    std::vector<std::string> names;
    for (const auto& event : Purchases())
        names.push_back(event.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"iap_restore", "iap", "iap", "iap", "iap_restore"}));
    // The repeated "ab" is not added a second time.
    EXPECT_EQ(Runtime->Preferences().GetString(BrisvaneIAPManager::TransactionsKey), "fresh-old : xaby : ab");
}

TEST_F(BrisvaneIAPManagerTest, AReceiptWithoutSignedDataIsStillReported)
{
    // In turn: no payload, no JSON at all, no receipt, and a payload that is not JSON. Each still
    // gives a normal iap event, only without the json member.
    const std::optional<std::string> receipts[] = {R"({"Store":"DesktopStore"})", "not json", std::nullopt,
                                                   R"({"Payload":"{broken"})"};
    int n = 0;
    for (const auto& receipt : receipts)
    {
        // Every purchase gets its own id, R-0 to R-3, as a repeated one would be reported as a
        // restore.
        Platform::StorePurchase purchase = Bought("cash_pack_small", "R-" + std::to_string(n++));
        purchase.Receipt = receipt;
        Report(purchase);
    }
    auto events = Purchases();
    ASSERT_EQ(events.size(), 4u);
    for (const auto& event : events)
    {
        EXPECT_EQ(event.Name, "iap");
        EXPECT_FALSE(Context(event).contains("json"));
    }
}

TEST_F(BrisvaneIAPManagerTest, TheTransactionLogKeepsOnlyTheNewestIds)
{
    // Each call both asks and records: true means that the id was new and is now in the log.
    for (size_t i = 0; i < BrisvaneIAPManager::MaxLoggedTransactions + 50; ++i)
        EXPECT_TRUE(BrisvaneIAPManager::NewIAPTransaction("id" + std::to_string(i)));
    std::string log = Runtime->Preferences().GetString(BrisvaneIAPManager::TransactionsKey);
    // Fifty more ids than the log holds push out id0 to id49, the oldest first. The separator is
    // part of the match, so an id such as id500 could not pass for id50.
    EXPECT_EQ(log.rfind("id50 : ", 0), 0u) << log.substr(0, 40);
    EXPECT_FALSE(BrisvaneIAPManager::NewIAPTransaction("id249"));
    // The price of the cap: an id that has been pushed out counts as new again.
    EXPECT_TRUE(BrisvaneIAPManager::NewIAPTransaction("id3")) << "dropped from the log";
}

TEST_F(BrisvaneIAPManagerTest, APurchaseReportedBeforeStartUpWaitsForIt)
{
    NewRun();
    // Init is called directly in place of the fixture's Start, so that the purchase can be
    // reported before start-up has finished.
    Brisvane::Init(*Runtime, SdkTestSupport::GameId, BrisvaneConfig::remoteConfig, Settings);
    // The new run has its own runtime, so the store is fetched again.
    Store = &Platform::PurchasingStandIn::Ensure(*Runtime);
    Platform::StorePurchase purchase;
    purchase.Product = *Store->FindProduct("cash_pack_small");
    purchase.TransactionId = "early";
    Brisvane::SendIAP(purchase, "");
    ASSERT_TRUE(RunUntil([] { return Brisvane::initialized; }));
    // The waiting purchase is expected by the frame after start-up completes, and exactly once.
    Frame();
    EXPECT_EQ(Purchases().size(), 1u);
}

} // namespace
