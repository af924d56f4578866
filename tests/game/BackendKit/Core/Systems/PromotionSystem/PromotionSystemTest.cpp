/*
 * Tests the redeeming of promotion codes and the updating of creator codes against a loopback
 * server, from the checks on the arguments to the mapping of the reward. The mapping is lenient,
 * dropping bad entries with a log line, while building a RewardEntity directly with the same
 * values throws. Both kinds of request go to one RPC and differ in their action and fields. The
 * fixture returns the text in Reply and records each body, which lets tests count resends and see
 * calls that never left the client.
 */
#include "BackendKit/Core/Systems/PromotionSystem/PromotionSystem.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/error/ArgumentNullException.h"
#include "game/BackendKit/WebKitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace PromotionSystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::PromotionSystem;
using Models::RewardEntity;

namespace
{

// The slashes of the RPC id are percent-encoded, so the whole id forms one path segment. Request
// counts are looked up by this encoded form.
constexpr const char* RpcPath = "/v2/rpc/omnira%2Fuser%2Fpromo_code";

class PromotionSystemTest : public KitTestSupport::WebKitFixture
{
protected:
    std::shared_ptr<PromotionSystem> Promotion;
    // The default is a valid reply with an empty reward.
    std::string Reply = R"({"reward":{}})";
    std::vector<std::string> Bodies;

    void SetUp() override
    {
        Promotion = Kit->CreateSystem<PromotionSystem>();
        Server.AddRpc("omnira/user/promo_code",
                      [this](const std::string&, const std::string& payload)
                      {
                          // Stored ahead of the throw, so failed attempts count too.
                          Bodies.push_back(payload);
                          if (Reply == "throw")
                              throw std::runtime_error("promotion store down");
                          return Reply;
                      });
    }
    // The arguments satisfy the request rules, so a failure in a test that uses this comes from
    // the session, the server, the reply or the token.
    Engine::Task<Utility::Responses::Response<Responses::RedeemPromotionCodeResponse>>
    Redeem(Engine::CancellationToken ct = {})
    {
        return Promotion->RedeemPromotionCodeAsync(
            Requests::RedeemPromotionCodeRequest(std::string("redeem"), std::string("SPRING"), std::string("skyvarn")),
            ct);
    }
    // Returns a reference into the result held by Pending. The next call replaces that task, so a
    // test must finish with one reward before it asks for another.
    const RewardEntity& Redeemed(const std::string& reply)
    {
        Reply = reply;
        Pending = Redeem();
        const auto& result = Await(Pending);
        EXPECT_FALSE(result.Failed()) << Message(result.Exception());
        // Static, because a reference to it is returned when the reply brought no entity.
        static const RewardEntity none;
        return result.Payload().RewardEntity() ? *result.Payload().RewardEntity() : none;
    }
    std::string RedeemFailure(const std::string& reply)
    {
        Reply = reply;
        auto redeeming = Redeem();
        const auto& result = Await(redeeming);
        EXPECT_TRUE(result.Failed());
        return Message(result.Exception());
    }
    // Turns the amounts into text in the order they are iterated, so a single comparison covers
    // keys, values and order.
    static std::string Dump(const RewardEntity::Amounts& amounts)
    {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        for (const auto& [key, value] : amounts)
            json[key] = value;
        return json.dump();
    }

    // A member and not a local of Redeemed, since the returned reference has to outlive that
    // function.
    Engine::Task<Utility::Responses::Response<Responses::RedeemPromotionCodeResponse>> Pending;
};

} // namespace

// One reply mixes usable and unusable parts, and the usable ones must all arrive. Objects other
// than items and currencies become further categories under their own names.
TEST_F(PromotionSystemTest, RedeemsACodeIntoItemsCurrenciesAndFurtherCategories)
{
    LogIn(*Kit);
    const RewardEntity& reward =
        Redeemed(R"({"reward":{"items":{"a":" 7 "},"currencies":{"coins":10},"chests":{"gold":2,"gold":3},"junk":5,)"
                 R"("odd":{"n":null,"f":5.0,"s":"abc","t":true}},"other":1})");
    // The amount was sent as the text " 7 ", so numbers in strings are accepted and surrounding
    // spaces are ignored.
    EXPECT_EQ(Dump(reward.Items()), R"({"a":7})");
    EXPECT_EQ(Dump(reward.Currencies()), R"({"coins":10})");
    ASSERT_EQ(reward.GenericReward().size(), 2u);
    EXPECT_EQ(reward.GenericReward().begin()->first, "chests");
    // The reply names "gold" twice, first with 2 and then with 3, and the later value stands.
    EXPECT_EQ(Dump(reward.GenericReward().at("chests")), R"({"gold":3})");
    // All four entries of "odd" were dropped, yet the category itself stays, with nothing in it.
    EXPECT_TRUE(reward.GenericReward().at("odd").empty());
    EXPECT_EQ(Lines("RewardMapper Skipping non-object property 'junk' in reward payload."), 1);
    EXPECT_EQ(Lines("RewardMapper Skipping null value for key 'n' in category 'odd'."), 1);
    // 5.0 is refused although it has no fraction: a JSON number has to be written as an integer.
    EXPECT_EQ(Lines("RewardMapper Skipping non-integer value for key 'f' in category 'odd'."), 1);
    EXPECT_EQ(Lines("RewardMapper Skipping non-integer value for key 's' in category 'odd'."), 1);
    EXPECT_EQ(Bodies.back(), R"({"action":"redeem","code":"SPRING","game_id":"skyvarn"})");

    // A reply without a reward still counts as a success, with an entity whose categories are all
    // empty.
    const RewardEntity& nothing = Redeemed("{}");
    EXPECT_TRUE(nothing.Items().empty() && nothing.Currencies().empty() && nothing.GenericReward().empty());
    EXPECT_EQ(Lines("RewardMapper Received null reward payload."), 1);

    auto linking = Promotion->UpdateCreatorCodeAsync(
        Requests::UpdateCreatorCodeRequest(std::string("link"), std::string("birdfan")));
    EXPECT_FALSE(Await(linking).Failed());
    // This request carries no "game_id", unlike the one for redeeming.
    EXPECT_EQ(Bodies.back(), R"({"action":"link","code":"birdfan"})");
}

// By the time the reply is read the code has been used, so failing the call over one bad entry
// would cost the player the remaining rewards. The mapper drops what breaks a rule and keeps the
// rest.
TEST_F(PromotionSystemTest, AnUnusableRewardEntryCostsOnlyThatEntryOnceTheCodeIsRedeemed)
{
    LogIn(*Kit);
    const RewardEntity& reward =
        Redeemed(R"({"reward":{"items":{"a":5,"b":10001,"c":0,"max":10000},"currencies":{" ":3,"gems":4},)"
                 R"("gems-pack":{"x":1},"big":{"y":3000000000,"z":2}}})");
    // Of 5, 10001, 0 and 10000, the first and the last remain: amounts must be above zero, and
    // 10,000 itself is still allowed for items.
    EXPECT_EQ(Dump(reward.Items()), R"({"a":5,"max":10000})");
    // A key made up of a space counts as empty and is dropped, while "gems" beside it is kept.
    EXPECT_EQ(Dump(reward.Currencies()), R"({"gems":4})");
    ASSERT_EQ(reward.GenericReward().size(), 1u);
    // 3000000000 doesn't fit a signed 32-bit integer, so "y" is skipped and "z" stays.
    EXPECT_EQ(Dump(reward.GenericReward().at("big")), R"({"z":2})");
    EXPECT_EQ(Lines("RewardMapper Dropping reward entry 'b' in category 'items': Item values must be less than or "
                    "equal to 10,000."),
              1);
    // The hyphen makes the category name invalid, so the whole category goes, including its valid
    // entry "x".
    EXPECT_EQ(Lines("RewardMapper Dropping reward category 'gems-pack'"), 1);
    EXPECT_EQ(Lines("RewardMapper Skipping out-of-range value for key 'y' in category 'big'."), 1);
}

// Pins down the exact texts and the limits on both sides, first for the two requests and then for
// the reward entity.
TEST_F(PromotionSystemTest, RequestsAndRewardRulesRefuseWithTheirTexts)
{
    using T = std::optional<std::string>;
    // Optional parameters let one helper pass a missing value, an empty one or a normal one.
    auto redeem = [](T action, T code, T game)
    { return ArgumentErrorOf([&] { Requests::RedeemPromotionCodeRequest(action, code, game); }); };
    EXPECT_EQ(redeem(std::nullopt, "ABCDE", "g"), "Request 'action' string cannot be null or empty.|action");
    EXPECT_EQ(redeem("redeem", "", "g"), "Request 'promotionCode' string cannot be null or empty.|promotionCode");
    EXPECT_EQ(redeem("redeem", "ABCDE", ""), "Request 'gameId' string cannot be null or empty.|gameId");
    EXPECT_EQ(redeem("redeem", " ABCDE", "g"),
              "Request 'promotionCode' cannot have leading or trailing white spaces.|promotionCode");
    // The two bytes are a no-break space in UTF-8, so the check for white space covers more than
    // ASCII.
    EXPECT_EQ(redeem("redeem", "ABCDE", "g\xc2\xa0"),
              "Request 'gameId' cannot have leading or trailing white spaces.|gameId");
    // The action is compared with case, so "Redeem" isn't accepted for "redeem".
    EXPECT_EQ(redeem("Redeem", "ABCDE", "g"), "Request 'action' must be one of type: redeem for this request.|action");
    // Lengths 4 and 33 fail here, while 5 and 32 pass below, so both ends of the range are
    // included.
    EXPECT_EQ(redeem("redeem", "ABCD", "g"),
              "Request 'promotionCode' must be between 5 and 32 characters long.|promotionCode");
    EXPECT_EQ(redeem("redeem", std::string(33, 'A'), "g"),
              "Request 'promotionCode' must be between 5 and 32 characters long.|promotionCode");
    EXPECT_EQ(redeem("redeem", "ABCDE", "g"), "no error");
    EXPECT_EQ(redeem("redeem", std::string(32, 'A'), "g"), "no error");
    // The text comparison above can't show the exception type, so it is checked apart: an empty
    // code raises the null variant.
    EXPECT_THROW(Requests::RedeemPromotionCodeRequest(std::string("redeem"), std::string(""), std::string("g")),
                 Engine::ArgumentNullException);

    auto creator = [](T action, T code)
    { return ArgumentErrorOf([&] { Requests::UpdateCreatorCodeRequest(action, code); }); };
    // Creator codes may be longer than promotion codes, up to 100 characters, with the same
    // minimum of 5.
    EXPECT_EQ(creator("link", std::string(100, 'c')), "no error");
    EXPECT_EQ(creator("unlink", "abcde"), "no error");
    EXPECT_EQ(creator("link", std::string(101, 'c')),
              "Request 'creatorCode' must be between 5 and 100 characters long.|creatorCode");
    EXPECT_EQ(creator("unlink", "abcd"),
              "Request 'creatorCode' must be between 5 and 100 characters long.|creatorCode");
    EXPECT_EQ(creator("relink", "abcde"), "Request 'action' must be one of: link, unlink.|action");
    EXPECT_EQ(creator("link", ""), "Request 'creatorCode' string cannot be null or empty.|creatorCode");

    // Builds the entity directly, where a broken rule throws. The texts end in a bare bar because
    // these errors name no parameter.
    auto rule = [](RewardEntity::Amounts items, RewardEntity::Amounts currencies, RewardEntity::Categories generic)
    { return ArgumentErrorOf([&] { RewardEntity(items, currencies, generic); }); };
    EXPECT_EQ(rule({{"a", 10001}}, {}, {}), "Item values must be less than or equal to 10,000.|");
    EXPECT_EQ(rule({{"a", 0}}, {}, {}), "Item values must be greater than zero.|");
    EXPECT_EQ(rule({}, {{" ", 1}}, {}), "Currency keys cannot be null or empty.|");
    // The category has no entries, so its name is checked even when there is nothing inside.
    EXPECT_EQ(rule({}, {}, {{"gems-pack", {}}}),
              "GenericReward category keys must be alphanumeric or underscore and not empty.|");
    // "Items" is accepted as the name of a further category. What fails is the amount of -1.
    EXPECT_EQ(rule({}, {}, {{"Items", {{"k", -1}}}}), "GenericReward values must be greater than zero.|");
    // Three absent categories are an error, which is different from categories that are present
    // but empty.
    EXPECT_EQ(ArgumentErrorOf([] { RewardEntity(std::nullopt, std::nullopt, std::nullopt); }),
              "At least one of reward categories must be provided in response payload.|");

    EXPECT_EQ(ArgumentErrorOf([] { PromotionSystem(nullptr); }), "Value cannot be null.|sdk");
}

TEST_F(PromotionSystemTest, ServerSessionAndCancellationFailuresAreFailedResults)
{
    // No session exists yet, so the call fails in the client and Bodies stays empty.
    EXPECT_TRUE(
        RedeemFailure("{}").starts_with("Session is invalid or expired for [PromotionApiClient]. RedeemCodeAsync: "));
    EXPECT_TRUE(Bodies.empty());

    LogIn(*Kit);
    const std::string failed = "RedeemCodeAsync Failed to redeem provided promotion code: ";
    EXPECT_TRUE(RedeemFailure("throw").starts_with(failed));
    EXPECT_EQ(Bodies.size(), 2u); // one resend after the restore
    // A reward that isn't an object fails the whole call, whereas a bad entry within an object
    // costs that entry alone.
    EXPECT_TRUE(RedeemFailure(R"({"reward":[1]})").starts_with(failed));
    EXPECT_TRUE(RedeemFailure("not json").starts_with(failed));

    Reply = "throw";
    auto unlinking = Promotion->UpdateCreatorCodeAsync(
        Requests::UpdateCreatorCodeRequest(std::string("unlink"), std::string("birdfan")));
    EXPECT_TRUE(
        Message(Await(unlinking).Exception()).starts_with("UpdateCreatorCodeAsync Failed update the creator code: "));

    Engine::CancellationTokenSource cts;
    // Cancelled ahead of the call, so the outcome doesn't depend on how fast the server answers.
    cts.Cancel();
    auto cancelled = Redeem(cts.Token());
    EXPECT_TRUE(Message(Await(cancelled).Exception())
                    .starts_with("[PromotionApiClient] RedeemCodeAsync request was canceled: "));
}

// Creating the system a second time throws, and a lookup returns the instance made in SetUp.
TEST_F(PromotionSystemTest, TheRootKeepsOneInstance)
{
    EXPECT_THROW(Kit->CreateSystem<PromotionSystem>(), Engine::ArgumentException);
    EXPECT_EQ(Kit->TryGetSystem<PromotionSystem>(), Promotion);
    // The system still answers after Dispose: the redemption below succeeds and sends exactly one
    // request.
    Promotion->Dispose();
    LogIn(*Kit);
    Redeemed(R"({"reward":{"items":{"a":1}}})");
    EXPECT_EQ(Server.RequestCount(RpcPath), 1u);
}

} // namespace PromotionSystemTests
