/*
 * Checks the bidding step that runs before an ad is loaded. A request places a bid with the
 * partner, the answer arrives in a later frame, and only then does the mediation load start or the
 * banner callback run, with the bid or the error attached as a local extra parameter. When no bid
 * can be asked for, the load goes ahead inside the request call itself. SetUp lets the normal
 * start-up finish, resets the bidding state and takes baselines, so each test calls InitPartner or
 * Init itself and counts only its own requests and loads.
 */
#include "SdkTestSupport.h"

#include "PublisherSDK/BrisvaneAds.h"
#include "PublisherSDK/BrisvaneHeaderBidding.h"

#include "platform/admediation/AdMediationStandIn.h"
#include "platform/headerbidding/HeaderBiddingStandIn.h"

#include "engine/core/Log.h"

namespace
{

class BrisvaneHeaderBiddingTest : public SdkTestSupport::SdkFixture
{
protected:
    Platform::HeaderBiddingStandIn* Partner = nullptr;
    Platform::AdMediationStandIn* Mediation = nullptr;

    int BaseInterstitialLoads = 0, BaseRewardedLoads = 0;
    size_t BaseRequests = 0;

    // Bid requests since SetUp.
    std::vector<Platform::BidRequest> NewRequests() const
    {
        // Returns a copy of the tail, so a list taken earlier does not grow with later requests.
        const auto& all = Partner->Requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(BaseRequests), all.end()};
    }

    // Mediation loads since SetUp (start-up's own loads left out).
    int Loads(const char* format) const
    {
        // The comparison is by text, not by pointer. Any format other than the interstitial one
        // gets the rewarded baseline, so pass only these two.
        const bool interstitial = std::string(format) == Platform::InterstitialAdFormat;
        return Mediation->LoadRequests(format) - (interstitial ? BaseInterstitialLoads : BaseRewardedLoads);
    }
    // Null means that the key was not set for this ad unit, which is how the tests prove that no
    // error was attached.
    const std::string* Extra(const char* format, const std::string& unit, const char* key) const
    {
        return Mediation->LocalExtraParameter(format, unit, key);
    }

    void SetUp() override
    {
        SdkFixture::SetUp();
        ASSERT_TRUE(Start());
        // Start-up started a partner on the packaged configuration; these tests start their own.
        BrisvaneHeaderBidding::ResetForNewRun();
        // Start-up's own partner has left events behind; without this, the count of amazon_init
        // would include them.
        Plugin->ClearEvents();
        // The ad layer's own loads would bid too: without ad units it makes none.
        BrisvaneAds::_interstitialAdUnits.clear();
        BrisvaneAds::_rewardedVideoAdUnits.clear();
        BrisvaneAds::_bannerAdUnits.clear();
        Partner = &Platform::HeaderBiddingStandIn::Ensure(*Runtime);
        // The default outcome is a bid that succeeds and is answered by the next frame. SetOutcome
        // replaces it for a single slot.
        Partner->DefaultOutcome = Platform::BidOutcome{};
        BaseRequests = Partner->Requests().size();
        Mediation = &Platform::AdMediationStandIn::Ensure(*Runtime);
        // Taken after Start and after the ad units are cleared, so that nothing but the test's own
        // calls can raise the counts.
        BaseInterstitialLoads = Mediation->LoadRequests(Platform::InterstitialAdFormat);
        BaseRewardedLoads = Mediation->LoadRequests(Platform::RewardedAdFormat);
        BrisvaneAdsInternals& internals = BrisvaneRemoteConfig::adsInternalSettings;
        internals.amazon_app_id = "partner-app";
        internals.amazon_interstital_id = "int-slot";
        internals.amazon_rewarded_id = "rew-slot";
        internals.amazon_banner_id = "banner-slot";
        // Left empty so that a tablet has no banner slot unless a test names one.
        internals.amazon_banner_tablet_id = "";
    }
    // Starts the component and runs until it is up.
    void InitPartner()
    {
        BrisvaneHeaderBidding::Init();
        ASSERT_TRUE(RunUntil([] { return BrisvaneHeaderBidding::initialized; }));
        Frame();
    }
    long Count(const std::string& name) const
    {
        auto names = Plugin->EventNames();
        return std::count(names.begin(), names.end(), name);
    }
    void RunSeconds(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one. 1.0 gives 60 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            Frame();
    }
};

TEST_F(BrisvaneHeaderBiddingTest, StartsThePartnerWithTheRemoteAppIdAndSendsAmazonInit)
{
    InitPartner();
    EXPECT_TRUE(Partner->IsInitialized());
    EXPECT_EQ(Partner->AppId(), "partner-app");
    EXPECT_TRUE(Partner->Options().UseLocation);
    EXPECT_EQ(Partner->Options().MraidPolicy, 3);
    EXPECT_EQ(Partner->Options().MraidVersions, (std::vector<std::string>{"1.0", "2.0", "3.0"}));
    EXPECT_EQ(Count("amazon_init"), 1);
    EXPECT_EQ(ContextOf("amazon_init"), "");
}

TEST_F(BrisvaneHeaderBiddingTest, WithoutAnAppIdThePartnerStaysOffAndRequestsLoadWithoutABid)
{
    BrisvaneRemoteConfig::adsInternalSettings.amazon_app_id = "";
    BrisvaneHeaderBidding::Init();
    // Gives Init sixty frames, so the check below shows that the partner stays off and is not
    // merely slow.
    RunSeconds(1.0);
    EXPECT_FALSE(BrisvaneHeaderBidding::initialized);
    bool created = false;
    // No frame runs between these two requests and the checks, so both the callback and the load
    // must happen inside the calls.
    BrisvaneHeaderBidding::RequestBanner("banner-unit", [&] { created = true; });
    BrisvaneHeaderBidding::RequestInterstitial("int-unit");
    EXPECT_TRUE(created) << "at once";
    EXPECT_EQ(Loads(Platform::InterstitialAdFormat), 1);
    EXPECT_TRUE(NewRequests().empty());
    EXPECT_EQ(Count("amazon_init"), 0);
}

TEST_F(BrisvaneHeaderBiddingTest, EachKindBidsOnItsSlotAtItsSize)
{
    InitPartner();
    bool created = false;
    BrisvaneHeaderBidding::RequestInterstitial("int-unit");
    BrisvaneHeaderBidding::RequestRewarded("rew-unit");
    BrisvaneHeaderBidding::RequestBanner("banner-unit", [&] { created = true; });
    ASSERT_EQ(NewRequests().size(), 3u);
    // Bids are recorded in the order of the calls, and the indexes below depend on that.
    const std::vector<Platform::BidRequest> requests = NewRequests();
    EXPECT_EQ(requests[0].SlotId, "int-slot");
    EXPECT_EQ(requests[0].Format, Platform::BidFormat::Interstitial);
    EXPECT_EQ(requests[1].SlotId, "rew-slot");
    EXPECT_EQ(requests[1].Format, Platform::BidFormat::Video);
    EXPECT_EQ(requests[1].Width, 320);
    EXPECT_EQ(requests[1].Height, 480);
    EXPECT_EQ(requests[2].SlotId, "banner-slot");
    EXPECT_EQ(requests[2].Width, 320);
    EXPECT_EQ(requests[2].Height, 50);
    for (const auto& request : requests)
        EXPECT_EQ(request.MediationNetwork, BrisvaneHeaderBidding::MediationNetwork);
    EXPECT_FALSE(created) << "the banner waits for the bid";
    // The load is held back in the same way as the banner: it must not start before the bid has
    // been answered, or it would go out without it.
    EXPECT_EQ(Loads(Platform::InterstitialAdFormat), 0);

    Frame();
    EXPECT_TRUE(created);
    EXPECT_EQ(Loads(Platform::InterstitialAdFormat), 1);
    EXPECT_EQ(Loads(Platform::RewardedAdFormat), 1);
    for (auto [format, unit] :
         {std::pair{Platform::InterstitialAdFormat, "int-unit"}, std::pair{Platform::RewardedAdFormat, "rew-unit"},
          std::pair{Platform::BannerAdFormat, "banner-unit"}})
    {
        // The bid is stored under the mediation ad unit, not under the partner's slot id.
        const std::string* bid = Extra(format, unit, BrisvaneHeaderBidding::ResponseKey);
        ASSERT_NE(bid, nullptr) << format;
        EXPECT_FALSE(bid->empty());
        EXPECT_EQ(Extra(format, unit, BrisvaneHeaderBidding::ErrorKey), nullptr) << format;
    }
    EXPECT_EQ(Count("amazon_int_loaded"), 1);
    EXPECT_EQ(Count("amazon_rew_loaded"), 1);
    EXPECT_EQ(Count("amazon_banner_loaded"), 1);
    EXPECT_EQ(ContextOf("amazon_int_loaded"), "");
}

TEST_F(BrisvaneHeaderBiddingTest, AnEmptySlotLoadsWithoutABidWhileTheOthersStillBid)
{
    BrisvaneRemoteConfig::adsInternalSettings.amazon_rewarded_id = "";
    InitPartner();
    BrisvaneHeaderBidding::RequestRewarded("rew-unit");
    BrisvaneHeaderBidding::RequestInterstitial("int-unit");
    // One request for two calls: the slot is checked for each kind, so an empty one does not hold
    // up the others.
    ASSERT_EQ(NewRequests().size(), 1u);
    EXPECT_EQ(NewRequests()[0].SlotId, "int-slot");
    EXPECT_EQ(Loads(Platform::RewardedAdFormat), 1) << "straight to the mediation SDK";
}

TEST_F(BrisvaneHeaderBiddingTest, OnATabletTheBannerUsesTheTabletSlotAndWithoutOneNoBid)
{
    Mediation->GetSettings().Tablet = true;
    InitPartner();
    int created = 0;
    BrisvaneHeaderBidding::RequestBanner("banner-unit", [&] { ++created; });
    EXPECT_EQ(created, 1) << "no tablet slot: made without a bid although the phone slot is set";
    EXPECT_TRUE(NewRequests().empty());

    // Set after the partner has started, and the next request already uses it: slot ids are read
    // at each request, not kept from Init.
    BrisvaneRemoteConfig::adsInternalSettings.amazon_banner_tablet_id = "tablet-slot";
    BrisvaneHeaderBidding::RequestBanner("banner-unit", [&] { ++created; });
    ASSERT_EQ(NewRequests().size(), 1u);
    EXPECT_EQ(NewRequests()[0].SlotId, "tablet-slot");
    EXPECT_EQ(NewRequests()[0].Width, 728);
    EXPECT_EQ(NewRequests()[0].Height, 90);
}

TEST_F(BrisvaneHeaderBiddingTest, AFailedBidSendsItsCodeAndMessage)
{
    Platform::BidOutcome fails;
    // This is a failure answered by the partner itself, with its own code, unlike the timeout in
    // the next test, which carries TimeoutErrorCode.
    fails.Fails = true;
    fails.ErrorCode = 3;
    fails.ErrorMessage = "timeout";
    Partner->SetOutcome("int-slot", fails);
    InitPartner();
    BrisvaneHeaderBidding::RequestInterstitial("int-unit");
    Frame();
    EXPECT_EQ(Count("amazon_int_error"), 1);
    EXPECT_EQ(ContextOf("amazon_int_error"), "3: timeout");
    EXPECT_EQ(Count("amazon_int_loaded"), 0);
    EXPECT_EQ(Loads(Platform::InterstitialAdFormat), 1) << "loaded all the same";
    const std::string* error = Extra(Platform::InterstitialAdFormat, "int-unit", BrisvaneHeaderBidding::ErrorKey);
    ASSERT_NE(error, nullptr);
    // Code and message are joined as "3: timeout", and the same text goes into the event and to
    // the mediation SDK.
    EXPECT_EQ(*error, "3: timeout");
}

TEST_F(BrisvaneHeaderBiddingTest, APartnerThatNeverAnswersTimesOutOnceAndALateAnswerIsIgnored)
{
    Platform::BidOutcome silent;
    // Two ways of missing the limit: the banner slot never answers, while the interstitial slot
    // answers after ten seconds, when its load has already gone ahead.
    silent.NeverAnswers = true;
    Partner->SetOutcome("banner-slot", silent);
    Platform::BidOutcome late;
    late.DelaySeconds = 10.0;
    Partner->SetOutcome("int-slot", late);
    InitPartner();
    Engine::LogCapture quiet;

    int created = 0;
    BrisvaneHeaderBidding::RequestBanner("banner-unit", [&] { ++created; });
    BrisvaneHeaderBidding::RequestInterstitial("int-unit");
    // For a limit of T seconds the checks fall at T - 0.5 and T + 0.5, so the test follows the
    // setting if it changes.
    RunSeconds(BrisvaneManager::settings.headerBiddingTimeoutSeconds - 0.5);
    EXPECT_EQ(created, 0);
    RunSeconds(1.0);
    EXPECT_EQ(created, 1) << "the banner is made without the bid";
    EXPECT_EQ(ContextOf("amazon_banner_error"), std::to_string(BrisvaneHeaderBidding::TimeoutErrorCode) + ": timeout");
    EXPECT_EQ(Count("amazon_int_error"), 1);

    // Long enough for the delayed answer to arrive. It must change nothing: no second callback, no
    // loaded event and no second error.
    RunSeconds(10.0);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(Count("amazon_int_loaded"), 0) << "the late bid comes after the load went ahead";
    EXPECT_EQ(Count("amazon_int_error"), 1);
}

} // namespace
