/*
 * Checks how the text of a tournament list reply becomes typed records, and the exact text of the
 * list request. Replies go through Read, which either returns the filled structure or lets the
 * reader's exception out, so no server or runtime is needed. The cases run from name matching and
 * defaults, through replies of the wrong shape, to numbers at and just past the bounds of 32-bit
 * and 64-bit fields.
 */
#include "Server/Payloads/TournamentPayloads.h"
#include "Server/Payloads/TournamentUsersRequestPayload.h"
#include "Server/ServerRpcConstants.h"

#include "BackendKit/Core/JsonReply.h"
#include "BackendKit/Core/RpcPayload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace
{

using Skyvarn::Server::Tournament::Payloads::TournamentPayloads;

TournamentPayloads Read(const std::string& text)
{
    return Zandori::Omnira::Core::JsonReply<TournamentPayloads>::Read(text);
}

TEST(TournamentPayloads, TheListReplyFillsItsRecordsAsTheServerWroteThem)
{
    // "ID" and "Size" must fill id and size, so names match whatever their case, and the unknown
    // key must be passed over. The reset time and both reward amounts lie above 2147483647, so a
    // signed 32-bit field could not hold them.
    TournamentPayloads reply = Read(R"({"tournaments":[{"ID":"BaseTournament","Size":201,"operator":3,"operator_":2,
        "next_reset":9000000000,"start_time":"2026-12-01T00:00:00Z","unknown":1,
        "metadata":{"reward_tiers":[
          {"min_percent":11,"max_percent":50,"attachment":{"notification":{"subject":"B","message":"m",
            "reward":{"reward_type":"SkinAndMoney","money_amount":5000000000,"skin_amount":3000000000}}}},
          {"min_percent":0,"max_percent":10}]}},
        {"id":"Other"}]})");
    // The list may be absent, which is different from empty, so it is asserted before it is
    // dereferenced. The same holds for reward_tiers below.
    ASSERT_TRUE(reply.tournaments);
    ASSERT_EQ(reply.tournaments->size(), 2u);
    const auto& base = (*reply.tournaments)[0];
    EXPECT_EQ(base.id, "BaseTournament");
    EXPECT_EQ(base.size, 201);
    EXPECT_EQ(base.operator_, 2) << "only operator_ fills it";
    EXPECT_EQ(base.next_reset, 9000000000);
    EXPECT_EQ(base.start_time, Engine::DateTime::FromUtc(2026, 12, 1));
    ASSERT_TRUE(base.metadata.reward_tiers);
    ASSERT_EQ(base.metadata.reward_tiers->size(), 2u);
    const auto& tier = (*base.metadata.reward_tiers)[0];
    EXPECT_EQ(tier.min_percent, 11);
    EXPECT_EQ(tier.max_percent, 50);
    EXPECT_EQ(tier.attachment.notification.reward, RewardPayload("SkinAndMoney", 5000000000, 3000000000));
    // A tier without an attachment carries the default reward.
    EXPECT_EQ((*base.metadata.reward_tiers)[1].attachment.notification.reward, RewardPayload());
    EXPECT_FALSE((*reply.tournaments)[1].metadata.reward_tiers) << "no metadata, no tiers";
}

TEST(TournamentPayloads, RepliesOfTheWrongShapeAreRefused)
{
    // 4294967296 is 2^32 and would turn into 0 if it were cut to 32 bits, so it has to be refused
    // just like the text "big". Empty text is an error too, not an empty reply.
    for (const char* text : {"", "[1]", R"({"tournaments":{}})", R"({"tournaments":[{"size":"big"}]})",
                             R"({"tournaments":[{"size":4294967296}]})", R"({"tournaments":[{"end_time":"soon"}]})"})
        EXPECT_ANY_THROW(Read(text)) << text;
}

// Each field takes every whole number of its own width and refuses the rest, by name, instead of wrapping
// them: an unsigned 2^64-1 must not become -1 money, nor 2^63 the lowest amount there is.
TEST(TournamentPayloads, WholeNumbersOutsideTheirFieldsWidthAreRefusedNotWrapped)
{
    struct Case
    {
        const char* Field;
        const char* Number;
        // The value expected after reading; without one, Read has to throw.
        std::optional<int64_t> Kept;
    };
    // The kept numbers are the exact bounds of their field, and 2147483648 is one past the 32-bit
    // top. 18446744073709551615 is 2^64-1, whose low 32 bits alone would read as -1.
    const Case cases[] = {
        {"money_amount", "9223372036854775807", INT64_MAX},
        {"money_amount", "-9223372036854775808", INT64_MIN},
        {"money_amount", "9223372036854775808", std::nullopt},
        {"money_amount", "18446744073709551615", std::nullopt},
        {"max_percent", "2147483647", INT32_MAX},
        {"max_percent", "-2147483648", INT32_MIN},
        {"max_percent", "2147483648", std::nullopt},
        {"max_percent", "-2147483649", std::nullopt},
        {"max_percent", "9223372036854775808", std::nullopt},
        {"max_percent", "18446744073709551615", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const bool money = std::string_view(c.Field) == "money_amount";
        SCOPED_TRACE(std::string(c.Field) + " " + c.Number);
        // The digits are pasted into the JSON as they stand, so they reach the reader unchanged by
        // a conversion on the way. The four closing braces end the reward, the notification, the
        // attachment and the tier.
        const std::string tier =
            money ? std::string(R"({"attachment":{"notification":{"reward":{"money_amount":)") + c.Number + "}}}}"
                  : std::string(R"({"max_percent":)") + c.Number + "}";
        const std::string text = R"({"tournaments":[{"metadata":{"reward_tiers":[)" + tier + "]}}]}";
        if (c.Kept)
        {
            const TournamentPayloads reply = Read(text);
            const auto& read = (*(*reply.tournaments)[0].metadata.reward_tiers)[0];
            // The two arms share a 64-bit type, so a 32-bit max_percent is widened without change
            // and one comparison serves both fields.
            EXPECT_EQ(money ? read.attachment.notification.reward.MoneyAmount() : read.max_percent, *c.Kept);
            continue;
        }
        try
        {
            Read(text);
            // Reached only if Read accepted a number it should have refused. It records a failure
            // and doesn't name the number, which the trace above supplies.
            ADD_FAILURE() << "kept";
        }
        catch (const std::exception& error)
        {
            // The message must give the field by its JSON name and its width, for example
            // "max_percent" and 32 bits, so that the offending value can be found in a reply.
            EXPECT_EQ(error.what(),
                      "\"" + std::string(c.Field) + "\" is not a whole number of " + (money ? "64" : "32") + " bits");
        }
    }
}

TEST(TournamentPayloads, TheListRequestGoesOutExactly)
{
    Zandori::Omnira::Core::RpcPayload payload = Zandori::Omnira::Core::RpcPayload::Of(TournamentUsersRequestPayload());
    // A request left at its defaults asks for 100 entries from an empty cursor. The comparison is
    // on text, so the order of the two keys counts.
    EXPECT_EQ(payload.ToJsonText(), R"({"limit":100,"cursor":""})");
    EXPECT_STREQ(ServerRpcConstants::Tournament::DATA, "omnira/tournament/list");
}

} // namespace
