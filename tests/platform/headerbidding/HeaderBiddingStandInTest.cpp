/*
 * Checks a simulated bidding partner whose answers are set per slot. SetOutcome must come before
 * the request it is meant for, then Request starts a load, and the answer arrives through a
 * callback only while frames run. The callbacks store the latest bid or error and raise a shared
 * counter, so the tests can tell a late, missing or repeated answer apart.
 */
#include "platform/headerbidding/HeaderBiddingStandIn.h"

#include "support/RuntimeFixture.h"

#include <optional>

namespace
{

class HeaderBiddingStandInTest : public TestSupport::RuntimeFixture
{
protected:
    // Obtained from the fixture's Runtime, whose frames drive the answers.
    Platform::HeaderBiddingStandIn& Partner = Platform::HeaderBiddingStandIn::Ensure(Runtime);
    std::optional<Platform::BidResponse> Bid;
    std::optional<Platform::BidError> Error;
    // Counts bids and errors together, so a request that triggered both callbacks, or one of them
    // twice, would show.
    int Answers = 0;

    // The packaged outcomes are the game's; these tests set their own.
    void SetUp() override { Partner.DefaultOutcome = Platform::BidOutcome{}; }

    void Request(const std::string& slot)
    {
        Platform::BidRequest request;
        request.SlotId = slot;
        Partner.LoadAd(
            request,
            [this](const Platform::BidResponse& response)
            {
                Bid = response;
                ++Answers;
            },
            [this](const Platform::BidError& error)
            {
                Error = error;
                ++Answers;
            });
    }
};

TEST_F(HeaderBiddingStandInTest, EachSlotAnswersOnceAsConfiguredOnALaterFrame)
{
    Partner.Initialize("partner-app");
    Platform::BidOutcome fails;
    fails.Fails = true;
    fails.ErrorCode = 3;
    fails.ErrorMessage = "timeout";
    Partner.SetOutcome("failing-slot", fails);

    // No outcome was set for this slot, so the default one applies and a bid comes back.
    Request("bidding-slot");
    EXPECT_EQ(Answers, 0) << "never inside the request";
    Frame();
    ASSERT_TRUE(Bid.has_value());
    EXPECT_EQ(Bid->SlotId, "bidding-slot");
    EXPECT_FALSE(Bid->Payload.empty());

    Request("failing-slot");
    // More frames than an answer needs, giving a repeated one the chance to appear before the
    // count is checked.
    Frames(5);
    ASSERT_TRUE(Error.has_value());
    EXPECT_EQ(Error->Code, 3);
    EXPECT_EQ(Error->Message, "timeout");
    EXPECT_EQ(Answers, 2);
    EXPECT_EQ(Partner.Requests().size(), 2u);
}

TEST_F(HeaderBiddingStandInTest, SlowSlotsAnswerAfterTheirDelayAndSilentOnesNever)
{
    Partner.Initialize("partner-app");
    Platform::BidOutcome slow;
    slow.DelaySeconds = 2.0;
    Partner.SetOutcome("slow", slow);
    Platform::BidOutcome silent;
    silent.NeverAnswers = true;
    Partner.SetOutcome("silent", silent);

    Request("slow");
    // Sixty frames make one second, short of the two second delay. The next seventy bring the
    // total to about 2.17 seconds, just past it.
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(Answers, 0);
    Frames(70, 1.0f / 60.0f);
    EXPECT_EQ(Answers, 1);

    Request("silent");
    Frames(600, 1.0f / 60.0f);
    EXPECT_EQ(Answers, 1);
    // After ten seconds the silent request is still held as pending, while the slow one has been
    // answered and is gone from the count.
    EXPECT_EQ(Partner.PendingCount(), 1u);
}

TEST_F(HeaderBiddingStandInTest, ARequestBeforeInitialisationFails)
{
    // Initialize is deliberately not called. The failure still comes through the error callback on
    // a frame, like any other answer.
    Request("any");
    Frame();
    ASSERT_TRUE(Error.has_value());
    EXPECT_EQ(Error->Code, Platform::HeaderBiddingStandIn::NotInitialisedCode);
    EXPECT_FALSE(Partner.IsInitialized());
}

} // namespace
