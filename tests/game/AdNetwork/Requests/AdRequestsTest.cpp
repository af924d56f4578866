/*
 * Checks the ad request types in two ways: which field a constructor complains about, and the
 * exact JSON that the API client builds from a valid request. Bodies are compared as whole
 * strings, so a change in member order, null handling or escaping fails the test. No server is
 * involved.
 */
#include "AdNetwork/AdSystemException.h"
#include "AdNetwork/AdText.h"
#include "AdNetwork/Core/AdApiClient.h"
#include "AdNetwork/Requests/AdConfigRequest.h"
#include "AdNetwork/Requests/AnalyticsEventRequest.h"
#include "AdNetwork/Requests/UserPreferenceRequest.h"
#include "engine/core/error/ArgumentException.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace Zandori::AdService::Requests;
using Zandori::AdService::Core::AdApiClient;

// Runs `build` and returns the text that AdText makes of whatever it throws, so messages can be
// compared as plain strings; "no error" means nothing was thrown.
std::string ErrorText(const std::function<void()>& build)
{
    try
    {
        build();
    }
    catch (...)
    {
        return Zandori::AdService::AdText::Embedded(std::current_exception());
    }
    return "no error";
}

// The fixed fields are all acceptable, so a refusal can only come from `properties`. The first
// advertising id is left out and the second is set, which puts both a null and a value in the
// body.
AnalyticsEventRequest Event(AdProperties properties = {})
{
    return AnalyticsEventRequest("impression", "dev-1", std::nullopt, "idfa-1", "android", "a-7", "bt", "DE", "main",
                                 "A", "video", "t1", "portrait", std::move(properties));
}

TEST(AdRequestsTest, ChecksRefuseBlankFieldsInOrderAndNameTheParameter)
{
    struct Case
    {
        std::function<void()> Build;
        std::string Expected;
    };
    // A no-break space in UTF-8 and a tab: the blank check has to know more than the ASCII space.
    const std::string nbsp = "\xC2\xA0\t";
    // The first case leaves every field blank and yet expects only Platform to be named, which
    // pins down that checking stops at the first bad field. The second repairs Platform, and the
    // complaint moves on to DeviceId.
    std::vector<Case> cases = {
        {[] { AdConfigRequest("", "   ", "", "", {}, {}); }, "[AdConfigRequest] Platform cannot be null or empty."},
        {[] { AdConfigRequest("android", "   ", "DE", "de", {}, {}); },
         "[AdConfigRequest] DeviceId cannot be null or empty."},
        {[&] { AdConfigRequest("android", "d", "DE", nbsp, {}, {}); },
         "[AdConfigRequest] Language cannot be null or empty."},
        {[] {
             AdConfigRequest("android", "d", "DE", "de", {}, {}, {{"ok", "1"}, {"k", " "}});
         },
         "Property value for key 'k' must be a non-null, non-empty string.\nParameter name: properties"},
        {[] {
             Event({{"Country", "x"}});
         },
         "Property key 'Country' is reserved and cannot be used in Properties.\nParameter name: properties"},
        {[] { AnalyticsEventRequest("t", "d", {}, {}, "os", "a", "g", "c", "p", "f", "fmt", "tpl", ""); },
         "Orientation cannot be null or empty.\nParameter name: orientation"},
        {[] { UserPreferenceRequest("u", "like", "   ", {}, {}); },
         "DeviceId cannot be null or whitespace.\nParameter name: deviceId"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorText(c.Build), c.Expected);
    // Unlike 'Country' above, this key is not reserved.
    EXPECT_EQ(ErrorText([] { Event({{"typeOfAd", "x"}}); }), "no error");
}

TEST(AdRequestsTest, BodiesKeepMemberOrderNullsAndPropertyPlacement)
{
    // The property "platform" matches a body member exactly, so "desktop" replaces "android" in
    // that member's place. "Platform" differs in case, so it counts as a new member and goes to
    // the end.
    AdConfigRequest config("android", "dev-1", "DE", "Deutsch", std::nullopt, std::nullopt,
                           {{"platform", "desktop"}, {"Platform", "x"}, {"ü", "\"q\""}});
    EXPECT_EQ(AdApiClient::ConfigBody("bt", config),
              R"({"game_code":"bt","platform":"desktop","device_id":"dev-1","country":"DE","language":"Deutsch",)"
              R"("gaid":null,"idfa":null,"Platform":"x","ü":"\"q\""})");
    EXPECT_EQ(AdApiClient::EventBody(Event({{"typeOfAd", "v"}, {"failure_reason", "b"}})),
              R"([{"type":"impression","device_id":"dev-1","gaid":null,"idfa":"idfa-1","device_os":"android",)"
              R"("asset":"a-7","game":"bt","country":"DE","placement":"main","flow_type":"A","format":"video",)"
              R"("template":"t1","orientation":"portrait","typeOfAd":"v","failure_reason":"b"}])");
    EXPECT_EQ(AdApiClient::PreferenceBody(UserPreferenceRequest("unit-3", "dislike", "dev-1", "g", std::nullopt)),
              R"([{"type":"dislike","asset":"unit-3","device_id":"dev-1","gaid":"g","idfa":null}])");
}

} // namespace
