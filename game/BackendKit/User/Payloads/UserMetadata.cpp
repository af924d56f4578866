/*
 * Converts the metadata record from and to JSON. Reading is strict about types but treats a
 * missing key and a null alike, and writing turns an unset member into null, so unset members
 * survive a round trip.
 */
#include "BackendKit/User/Payloads/UserMetadata.h"

#include "BackendKit/Utility/Json/JsonFields.h"
#include "engine/core/error/FormatException.h"

namespace Zandori::Omnira::User::Payloads
{

UserMetadata UserMetadata::FromJsonText(const std::string& text)
{
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object; broken JSON and a valid "[1]" therefore end in the same FormatException.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!json.is_object())
        throw Engine::FormatException("[UserMetadata] The metadata is not a JSON object.");
    UserMetadata metadata;
    if (const auto* value = Utility::Json::JsonFields::Find(json, "override"); value != nullptr && !value->is_null())
    {
        // No conversion is attempted: 1 or "true" is refused.
        if (!value->is_boolean())
            throw Engine::FormatException("[UserMetadata] \"override\" is not true or false.");
        metadata.Override = value->get<bool>();
    }
    if (const auto* value = Utility::Json::JsonFields::Find(json, "last_session");
        value != nullptr && !value->is_null())
    {
        if (!value->is_object())
            throw Engine::FormatException("[UserMetadata] \"last_session\" is not an object.");
        Variables variables;
        for (const auto& [key, item] : value->items())
        {
            if (!item.is_string())
                throw Engine::FormatException("[UserMetadata] A value of \"last_session\" is not a text.");
            variables.emplace_back(key, item.get<std::string>());
        }
        // An empty object gives a present but empty list, which is distinct from none: ToJson
        // writes the first as {} and the second as null.
        metadata.LastSession = std::move(variables);
    }
    return metadata;
}

nlohmann::ordered_json ToJson(const UserMetadata& metadata)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["override"] = metadata.Override ? nlohmann::ordered_json(*metadata.Override) : nlohmann::ordered_json();
    if (metadata.LastSession)
    {
        nlohmann::ordered_json session = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *metadata.LastSession)
            session[key] = value;
        json["last_session"] = session;
    }
    else
        json["last_session"] = nullptr;
    return json;
}

} // namespace Zandori::Omnira::User::Payloads
