/*
 * Exercises SurveySystem against a loopback web API, checking both the requests it sends and how
 * it treats the replies. A call can end in three ways, and the tests keep them apart: a successful
 * response, a response that carries an exception, and a task that faults. Transport and parsing
 * trouble gives a failed response, read with Message, while a survey that breaks an entity rule
 * faults the task, read with RaisedBy. Expiry is judged against the manual clock, except in the
 * registry test, whose system is built without one.
 */
#include "BackendKit/Core/Systems/SurveySystem/SurveySystem.h"
#include "engine/core/time/UtcClock.h"
#include "engine/serialization/Base64.h"
#include "game/BackendKit/WebKitFixture.h"

#include <gtest/gtest.h>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace SurveySystemTests
{

using namespace Zandori::Omnira;
using namespace Zandori::Omnira::Core::Systems::SurveySystem;
using TestSupport::LoopbackResponse;

namespace
{

// Each test starts with a logged-in kit and a SurveySystem tied to the manual clock. A test sets
// the server's reply first, then calls List or ListFailure, since the reply is read when the
// request travels.
class SurveySystemTest : public KitTestSupport::WebKitFixture
{
protected:
    // Noon is one second before the expire_at that Survey writes by default, so a default survey
    // is on offer until the clock advances by 1.0.
    std::shared_ptr<Engine::ManualUtcClock> Clock =
        std::make_shared<Engine::ManualUtcClock>(Engine::DateTime::FromUtc(2026, 6, 1, 12, 0, 0));
    std::shared_ptr<SurveySystem> Surveys;

    void SetUp() override
    {
        // Built directly and not through Make, because Make passes just a host and a key and so
        // could not hand over the manual clock.
        Surveys = std::make_shared<SurveySystem>(Kit.get(), WebApi.Host(), WebApi.ApiKey(), Clock);
        LogIn(*Kit);
    }

    // A survey the entity rules accept, with `extra` members merged over it.
    static nlohmann::ordered_json Survey(int id, nlohmann::ordered_json extra = nlohmann::ordered_json::object())
    {
        nlohmann::ordered_json survey = {
            {"id", id},
            {"title", "Feeding the ducks"},
            {"description", "Three questions"},
            {"questions", {{{"id", "q1"}, {"text", "How often?"}, {"type", "scale"}, {"options", {1, 2, 3}}}}},
            {"expire_at", "2026-06-01T12:00:01Z"},
            {"created_at", "2026-05-01T00:00:00Z"},
            {"has_reward", true},
        };
        // The merge is by top-level member and replaces the value whole: an extra "questions"
        // array takes the place of the default one and is not joined to it. Keys not in the
        // default, such as "reward_preview", are added at the end.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            survey[it.key()] = it.value();
        return survey;
    }
    Engine::Task<Utility::Responses::Response<Responses::GetSurveysResponse>> List()
    {
        return Surveys->GetSurveysAsync(Requests::GetSurveysRequest(std::string("skyvarn"), std::string("ext-1")));
    }
    // For replies that must give a failed response; a faulted task needs RaisedBy instead. The
    // task is kept in a local because Await returns a reference to the result inside it.
    std::string ListFailure()
    {
        auto listing = List();
        const auto& list = Await(listing);
        EXPECT_TRUE(list.Failed());
        return Message(list.Exception());
    }
    // The two nullopt arguments are the survey id and the idfa, which may be absent; they go out
    // as JSON null.
    static Requests::GenerateSurveyUrlRequest LinkRequest()
    {
        return Requests::GenerateSurveyUrlRequest(Requests::SurveyUrlRequestPayload(
            std::nullopt, "skyvarn", "1.0.0", "s-1", std::nullopt, "ext-1", "dev-1", "Pixel", "Android 14"));
    }
};

} // namespace

TEST_F(SurveySystemTest, ListsTheSurveysWithTheContextInTheQuery)
{
    // The first survey has a reward preview with an empty item list and the second has none at
    // all; the missing preview must read as an empty one, not as an error.
    WebApi.SetSurveys(
        nlohmann::ordered_json::array(
            {Survey(4, {{"reward_preview", {{"items", nlohmann::json::array()}, {"currencies", {{"gold", 5}}}}}}),
             Survey(5)})
            .dump());
    // A quote and a backslash in the arguments show that the context is built with JSON escaping
    // and not by pasting strings together.
    auto listing = Surveys->GetSurveysAsync(Requests::GetSurveysRequest(std::string("sky\"varn"), std::string("e\\1")));
    const auto& list = Await(listing);
    ASSERT_FALSE(list.Failed()) << Message(list.Exception());
    const auto& surveys = list.Payload().Surveys();
    ASSERT_EQ(surveys.size(), 2u);
    EXPECT_EQ(surveys[0].Id(), 4);
    EXPECT_TRUE(surveys[0].RewardPreview().Items().empty());
    EXPECT_EQ(surveys[0].RewardPreview().Currencies().at("gold"), 5);
    EXPECT_TRUE(surveys[1].RewardPreview().Currencies().empty());
    EXPECT_EQ(surveys[0].Questions()[0].QuestionText(), "How often?");
    EXPECT_EQ(surveys[0].Questions()[0].Options().size(), 3u);

    // The context is one JSON object, Base64 with "+", "/" and "=" escaped.
    const TestSupport::LoopbackRequest sent = WebApi.Requests().back();
    ASSERT_TRUE(sent.Query.starts_with("context="));
    // Skips the 8 characters of "context=" so that only the encoded value is left.
    std::string encoded = sent.Query.substr(8);
    EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos);
    std::string base64;
    for (size_t i = 0; i < encoded.size(); ++i)
        if (encoded[i] == '%')
        {
            // Undoes the percent-escapes by hand: "%3D" gives the hex digits "3D", which is 61,
            // the character "=". Adding 2 here and 1 in the loop header steps over the three
            // characters.
            base64 += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            base64 += encoded[i];
    EXPECT_EQ(Engine::Base64::Decode(base64), R"({"game":"sky\"varn","external_id":"e\\1"})");
    EXPECT_EQ(sent.Header("Authorization"), std::string("Bearer ") + WebApi.ApiKey());

    // The same surveys inside a "data" member.
    WebApi.SetSurveys(nlohmann::ordered_json{{"data", {Survey(6)}}}.dump());
    auto wrapped = List();
    EXPECT_EQ(Await(wrapped).Payload().Surveys().at(0).Id(), 6);
}

TEST_F(SurveySystemTest, AnExpiredSurveyIsLeftOutAndNoSurveysIsAnEmptyResult)
{
    // Survey 1 ended one second before the clock's noon and survey 2 ends one second after it, so
    // just the second is listed. An expired survey is dropped without failing the list.
    WebApi.SetSurveys(
        nlohmann::ordered_json::array({Survey(1, {{"expire_at", "2026-06-01T11:59:59Z"}}), Survey(2)}).dump());
    auto listing = List();
    const auto& list = Await(listing);
    ASSERT_FALSE(list.Failed()) << Message(list.Exception());
    ASSERT_EQ(list.Payload().Surveys().size(), 1u);
    EXPECT_EQ(list.Payload().Surveys()[0].Id(), 2);

    Clock->Advance(1.0); // the second one now ends this very second
    // The null entry leaves the previous reply in place, so both surveys are sent again and both
    // are now expired: a survey whose expire_at equals the current time is already over. The other
    // two replies hold no surveys to begin with. All three must succeed with an empty list.
    for (const char* reply : {static_cast<const char*>(nullptr), "[]", R"({"data":[]})"})
    {
        if (reply != nullptr)
            WebApi.SetSurveys(reply);
        auto again = List();
        const auto& empty = Await(again);
        ASSERT_FALSE(empty.Failed()) << Message(empty.Exception());
        EXPECT_TRUE(empty.Payload().Surveys().empty());
    }
}

TEST_F(SurveySystemTest, RequestsAndEntitiesRefuseBadValuesWithTheirTexts)
{
    using T = std::optional<std::string>;
    EXPECT_EQ(ArgumentErrorOf([] { Requests::GetSurveysRequest(std::string(""), std::string("e")); }),
              "Game name cannot be null or empty|game");
    // A missing value and an empty one are refused with the same text.
    EXPECT_EQ(ArgumentErrorOf([] { Requests::GetSurveysRequest(std::string("g"), std::nullopt); }),
              "External ID cannot be null or empty|externalId");
    // Passes the seven required values through and fixes the two optional ones at nullopt, so each
    // call below can spoil a single argument and expect that argument's own message and parameter
    // name.
    auto payload = [](T g, T v, T s, T e, T d, T n, T o)
    {
        return ArgumentErrorOf([&]
                               { Requests::SurveyUrlRequestPayload(std::nullopt, g, v, s, std::nullopt, e, d, n, o); });
    };
    EXPECT_EQ(payload("", "v", "s", "e", "d", "n", "o"), "Game name cannot be null or empty|gameName");
    EXPECT_EQ(payload("g", std::nullopt, "s", "e", "d", "n", "o"), "Game version cannot be null or empty|gameVersion");
    EXPECT_EQ(payload("g", "v", "", "e", "d", "n", "o"), "Session cannot be null or empty|session");
    EXPECT_EQ(payload("g", "v", "s", "", "d", "n", "o"), "External ID cannot be null or empty|externalId");
    EXPECT_EQ(payload("g", "v", "s", "e", "", "n", "o"), "Device ID cannot be null or empty|deviceId");
    EXPECT_EQ(payload("g", "v", "s", "e", "d", "", "o"), "Device name cannot be null or empty|deviceName");
    EXPECT_EQ(payload("g", "v", "s", "e", "d", "n", ""), "Device OS cannot be null or empty|deviceOs");
    // Only emptiness is checked: a game name or device name made of spaces is accepted.
    EXPECT_EQ(payload("  ", "v", "s", "e", "d", "   ", "o"), "no error");
    Core::OmniraSDK& kit = *Kit;
    EXPECT_EQ(ArgumentErrorOf([&] { SurveySystem(&kit, "", "k"); }), "No Survey host url provided.|host");
    EXPECT_EQ(ArgumentErrorOf([&] { SurveySystem(&kit, "h", ""); }), "No Api Key provided.|apiKey");

    // Entity rules raise through the awaited list; a bad question is reported before the survey's own faults.
    const std::pair<nlohmann::ordered_json, const char*> cases[] = {
        {Survey(0), "Survey id must be a positive integer.|id"},
        {Survey(1, {{"title", ""}}), "Survey title cannot be null or empty.|title"},
        {Survey(1, {{"description", nullptr}}), "Survey description cannot be null or empty.|description"},
        {Survey(1, {{"questions", nlohmann::json::array()}}), "Survey must contain at least one question.|questions"},
        {Survey(1, {{"created_at", "0001-01-01T00:00:00Z"}}), "Survey creation date is not valid.|createdAt"},
        {Survey(0, {{"questions", {{{"text", "t"}}}}}), "Question id cannot be null or empty.|id"},
        {Survey(1, {{"questions", {{{"id", "q"}, {"text", ""}}}}}), "Question text cannot be null or empty.|text"},
    };
    for (const auto& [survey, expected] : cases)
    {
        // A valid survey 9 comes before the bad one, which shows that a single bad entry faults
        // the whole call and no partial list is returned.
        WebApi.SetSurveys(nlohmann::ordered_json::array({Survey(9), survey}).dump());
        auto raising = List();
        EXPECT_EQ(RaisedBy(raising), expected) << survey.dump();
    }
    // A bare number where a reward item belongs also faults the task, but with a format error.
    // RaisedBy puts "other: " before errors that are not argument errors.
    WebApi.SetSurveys(nlohmann::ordered_json::array({Survey(1, {{"reward_preview", {{"items", {1}}}}})}).dump());
    auto unreadable = List();
    EXPECT_TRUE(RaisedBy(unreadable).starts_with("other: Engine::FormatException"));
}

TEST_F(SurveySystemTest, OtherShapesAndBrokenRepliesAreFailedResults)
{
    const std::string empty = "[SurveyApiClient] ParseAndValidateSurveys returned null or empty payload.";
    // Each of these is valid JSON without a survey array, at the top or under "data". That is a
    // failure, unlike "[]" or an empty "data" array, which count as no surveys.
    for (const char* reply : {"{}", R"({"data":{}})", "null", "7"})
    {
        WebApi.SetSurveys(reply);
        EXPECT_EQ(ListFailure(), empty) << reply;
    }
    const std::string unexpected = "[SurveyApiClient] GetSurveysAsync Unexpected exception occurred: ";
    // Truncated JSON, a null entry and members of the wrong type end as failed responses and do
    // not fault the task. Just the prefix is compared, because the inner error's text follows it.
    for (const char* reply : {"[", "[null]", R"([{"id":null}])", R"([{"id":"x"}])", R"([{"reward_preview":null}])"})
    {
        WebApi.SetSurveys(reply);
        EXPECT_TRUE(ListFailure().starts_with(unexpected)) << reply;
    }
    // The two replies are used up in order by the two calls below. The first has a readable body,
    // "[]", so its failure comes from the status 500 alone; the second shows that a body of spaces
    // counts as empty.
    WebApi.FailNext("/api/v1/surveys", {LoopbackResponse::Json("[]", 500), LoopbackResponse::Json("  ")});
    EXPECT_EQ(ListFailure(), "[SurveyApiClient] API call failed with status code: InternalServerError.");
    EXPECT_EQ(ListFailure(), "[SurveyApiClient] Empty response content.");
}

TEST_F(SurveySystemTest, GeneratesALinkFromTheCallersFacts)
{
    auto generating = Surveys->GenerateSurveyUrlAsync(LinkRequest());
    const auto& link = Await(generating);
    ASSERT_FALSE(link.Failed()) << Message(link.Exception());
    EXPECT_EQ(link.Payload().GeneratedUrl(), "https://surveys.example/s/1");
    // Compared as exact text, so the order of the members and the explicit nulls for the absent
    // survey id and idfa are part of what is checked.
    EXPECT_EQ(WebApi.Requests().back().Body,
              R"({"survey_id":null,"game":"skyvarn","game_version":"1.0.0","session":"s-1","idfa":null,)"
              R"("external_id":"ext-1","device_id":"dev-1","device_name":"Pixel","device_os":"Android 14"})");

    // An empty url and a missing one give the same failure, so a caller never gets a successful
    // response with a blank link from these replies.
    for (const char* reply : {R"({"url":""})", "{}"})
    {
        WebApi.SetSurveyLinkReply(reply);
        auto failing = Surveys->GenerateSurveyUrlAsync(LinkRequest());
        EXPECT_EQ(Message(Await(failing).Exception()),
                  "[SurveyApiClient] GenerateSurveyUrlAsync returned null or empty URL.");
    }
    WebApi.SetSurveyLinkReply("not json");
    auto broken = Surveys->GenerateSurveyUrlAsync(LinkRequest());
    EXPECT_TRUE(Message(Await(broken).Exception())
                    .starts_with("[SurveyApiClient] GenerateSurveyUrlAsync Unexpected exception occurred: "));
}

TEST_F(SurveySystemTest, TheRegistryBuildsItWithTheSystemClock)
{
    auto registered = Make<SurveySystem>();
    EXPECT_EQ(Kit->TryGetSystem<SurveySystem>(), registered);
    // A kit holds one system of a type; creating it a second time is refused.
    EXPECT_THROW(Make<SurveySystem>(), Engine::ArgumentException);
    // A fresh kit is needed because the fixture's own already has a SurveySystem, and that alone
    // would raise an argument error.
    auto kit = MakeKit();
    try
    {
        // Calls CreateSystem directly, since Make would replace an empty host with the loopback
        // server's.
        kit->CreateSystem<SurveySystem>({std::any(std::string()), std::any(std::string("k"))});
        ADD_FAILURE() << "an empty host was accepted";
    }
    catch (const Engine::ArgumentException& error)
    {
        // The registry wraps the constructor's error in an argument error of its own, so the cause
        // is looked for in the inner exception. EXPECT_THROW could not reach it.
        EXPECT_EQ(Message(error.InnerException()), "No Survey host url provided. (Parameter 'host')") << error.what();
    }
    // A survey far in the future is on offer by the real clock.
    WebApi.SetSurveys(nlohmann::ordered_json::array({Survey(3, {{"expire_at", "9999-01-01T00:00:00Z"}})}).dump());
    auto listing =
        registered->GetSurveysAsync(Requests::GetSurveysRequest(std::string("skyvarn"), std::string("ext-1")));
    EXPECT_EQ(Await(listing).Payload().Surveys().size(), 1u);
}

} // namespace SurveySystemTests
