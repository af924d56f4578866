/*
 * Converts user metadata between JSON text and the typed record. Parse checks that the text is an
 * object, reads the two flags by name from a plain copy, then walks the ordered original for the
 * session map. Absent, null and wrongly typed members all end as nullopt. ToJson writes the same
 * three members back, so any other member of the parsed text is dropped.
 */
#include "Server/Services/Server/SkyvarnUserMetadata.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>

namespace Skyvarn::Server::Services
{

namespace
{
// The unsigned char parameters matter: passing a negative char to std::tolower is undefined.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The first match wins, and plain json iterates in key order: of "Override" and "override" the
// capital one is taken, as 'O' sorts before 'o'. The pointer is valid only while the object lives
// unchanged.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameName(it.key(), name))
            return &it.value();
    return nullptr;
}

std::optional<bool> Flag(const nlohmann::json& object, std::string_view name)
{
    const nlohmann::json* value = Member(object, name);
    if (value == nullptr || value->is_null())
        return std::nullopt;
    if (!value->is_boolean())
    {
        Engine::Log::Warning("[SkyvarnUserMetadata] \"{}\" is not true or false; it is read as absent", name);
        return std::nullopt;
    }
    return value->get<bool>();
}
} // namespace

SkyvarnUserMetadata SkyvarnUserMetadata::Parse(std::string_view text)
{
    // ordered_json keeps the stored map's order, which is sent back as it stood.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    SkyvarnUserMetadata metadata;
    if (!json.is_object())
    {
        Engine::Log::Warning("[SkyvarnUserMetadata] The account's metadata is not a JSON object; every field is "
                             "read as absent");
        return metadata;
    }
    // Flag and Member take the plain type. This copy sorts its keys, which is why the session map
    // below is read from the ordered original.
    nlohmann::json plain = json;
    metadata.Override = Flag(plain, "override");
    metadata.CustomUserName = Flag(plain, "customUsername");
    // There is no early exit: of several keys that differ only in case the last object wins, while
    // a null or wrongly typed one leaves the earlier value in place.
    for (auto it = json.begin(); it != json.end(); ++it)
    {
        if (!SameName(it.key(), "last_session") || it.value().is_null())
            continue;
        if (!it.value().is_object())
        {
            Engine::Log::Warning("[SkyvarnUserMetadata] \"last_session\" is not an object; it is read as absent");
            continue;
        }
        SessionMap map;
        // A value that is not a string, such as 5, keeps its key but is held as nullopt, and
        // ToJson then writes it as null.
        for (auto entry = it.value().begin(); entry != it.value().end(); ++entry)
            map.push_back({entry.key(), entry.value().is_string()
                                            ? std::optional<std::string>(entry.value().get<std::string>())
                                            : std::nullopt});
        metadata.LastSession = std::move(map);
    }
    return metadata;
}

nlohmann::ordered_json ToJson(const SkyvarnUserMetadata& metadata)
{
    // ordered_json keeps insertion order, so the order of the assignments below is the order in
    // the text.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["override"] = metadata.Override ? nlohmann::ordered_json(*metadata.Override) : nullptr;
    if (metadata.LastSession)
    {
        nlohmann::ordered_json map = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *metadata.LastSession)
            map[key] = value ? nlohmann::ordered_json(*value) : nullptr;
        json["last_session"] = std::move(map);
    }
    else
        json["last_session"] = nullptr;
    json["customUsername"] = metadata.CustomUserName ? nlohmann::ordered_json(*metadata.CustomUserName) : nullptr;
    return json;
}

} // namespace Skyvarn::Server::Services
