#include "Server/Payloads/TournamentPayloads.h"
#include "Server/Payloads/TournamentUsersRequestPayload.h"
#include "Server/ServerRpcConstants.h"

#include "BackendKit/Core/JsonReply.h"
#include "BackendKit/Core/RpcPayload.h"

#include <gtest/gtest.h>

namespace
{

using Skyvarn::Server::Tournament::Payloads::TournamentPayloads;

TournamentPayloads Read(const std::string& text)
{
    return Zandori::Omnira::Core::JsonReply<TournamentPayloads>::Read(text);
}

TEST(TournamentPayloads, TheListReplyFillsItsRecordsAsTheServerWroteThem)
{
    TournamentPayloads reply = Read(R"({"tournaments":[{"ID":"BaseTournament","Size":201,"operator":3,"operator_":2,
        "next_reset":9000000000,"start_time":"2026-12-01T00:00:00Z","unknown":1,
        "metadata":{"reward_tiers":[
          {"min_percent":11,"max_percent":50,"attachment":{"notification":{"subject":"B","message":"m",
            "reward":{"reward_type":"SkinAndMoney","money_amount":5000000000,"skin_amount":3000000000}}}},
          {"min_percent":0,"max_percent":10}]}},
        {"id":"Other"}]})");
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
    for (const char* text : {"", "[1]", R"({"tournaments":{}})", R"({"tournaments":[{"size":"big"}]})",
                             R"({"tournaments":[{"size":4294967296}]})", R"({"tournaments":[{"end_time":"soon"}]})"})
        EXPECT_ANY_THROW(Read(text)) << text;
}

TEST(TournamentPayloads, TheListRequestGoesOutExactly)
{
    Zandori::Omnira::Core::RpcPayload payload = Zandori::Omnira::Core::RpcPayload::Of(TournamentUsersRequestPayload());
    EXPECT_EQ(payload.ToJsonText(), R"({"limit":100,"cursor":""})");
    EXPECT_STREQ(ServerRpcConstants::Tournament::DATA, "omnira/tournament/list");
}

} // namespace
