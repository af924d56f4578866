/*
 * Holds the ids, keys and tokens of the partner SDKs as the remote configuration gives them. Read
 * passes each member by reference to the JSON reader under the member's own name, and
 * BrisvaneIAPManager then picks its tokens straight from the members. The optional members tell
 * empty from none, so code that uses them has to handle both.
 */
#pragma once
// SDK ids and keys of the remote configuration ("game_settings"). Several members are keys: they are
// never logged. Texts default to the empty text; null makes them none. Main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"

#include <optional>
#include <string>
#include <vector>

class BrisvaneGameSettings
{
public:
    std::optional<std::string> facebook_id = "";
    std::optional<std::string> facebook_name = "";
    std::optional<std::string> facebook_client_token = "";
    std::optional<std::string> ga_key = "";
    std::optional<std::string> ga_secret = "";
    std::optional<std::string> admob_id = "";
    // Goes into the purchase context as app_token: none becomes JSON null, while the empty text
    // stays an empty string.
    std::optional<std::string> adjust_id = "";
    // Starts as none, while adjust_iap_tokens starts as an empty list.
    std::optional<std::vector<std::string>> adjust_level_end_tokens;
    // Only a level above 0 counts; -1 is off.
    int32_t firebase_level_end = -1;
    // Takes precedence for purchases: adjust_iap_tokens is searched only when this is empty or
    // none.
    std::optional<std::string> adjust_generic_iap_token = "";
    // Entries have the form product:token, such as "gold:abc". The lookup skips an entry without
    // exactly one colon, so neither part can contain one.
    std::optional<std::vector<std::string>> adjust_iap_tokens = std::vector<std::string>{};
    int32_t notification_level_show = 0;
    std::optional<std::string> live_version = "";
    std::optional<std::string> nimbrel_schema = "";
    std::optional<std::string> nimbrel_host = "";
    std::optional<std::string> nimbrel_port = "";
    std::optional<std::string> nimbrel_key = "";
    std::optional<std::string> anzu_app_key = "";
    std::optional<std::string> appharbr_api_key = "";
    std::optional<std::string> deeplink_scheme = "";
    std::optional<std::string> associated_domain = "";

    // The key texts are the contract with the configuration's JSON, so renaming a member must
    // leave its key as it is.
    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("facebook_id", facebook_id);
        reader.Field("facebook_name", facebook_name);
        reader.Field("facebook_client_token", facebook_client_token);
        reader.Field("ga_key", ga_key);
        reader.Field("ga_secret", ga_secret);
        reader.Field("admob_id", admob_id);
        reader.Field("adjust_id", adjust_id);
        reader.Field("adjust_level_end_tokens", adjust_level_end_tokens);
        reader.Field("firebase_level_end", firebase_level_end);
        reader.Field("adjust_generic_iap_token", adjust_generic_iap_token);
        reader.Field("adjust_iap_tokens", adjust_iap_tokens);
        reader.Field("notification_level_show", notification_level_show);
        reader.Field("live_version", live_version);
        reader.Field("nimbrel_schema", nimbrel_schema);
        reader.Field("nimbrel_host", nimbrel_host);
        reader.Field("nimbrel_port", nimbrel_port);
        reader.Field("nimbrel_key", nimbrel_key);
        reader.Field("anzu_app_key", anzu_app_key);
        reader.Field("appharbr_api_key", appharbr_api_key);
        reader.Field("deeplink_scheme", deeplink_scheme);
        reader.Field("associated_domain", associated_domain);
    }
};
