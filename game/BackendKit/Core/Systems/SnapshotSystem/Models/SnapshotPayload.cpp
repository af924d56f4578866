#include "BackendKit/Core/Systems/SnapshotSystem/Models/SnapshotPayload.h"

#include "BackendKit/Utility/Json/JsonFields.h"
#include "engine/core/error/FormatException.h"

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
{

using Utility::Json::JsonFields;

namespace
{

std::optional<std::string> Text(const nlohmann::json& object, const char* name)
{
    const nlohmann::json* value = JsonFields::Find(object, name);
    if (value == nullptr || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        throw Engine::FormatException(std::string("The snapshot member '") + name + "' is not a text.");
    return value->get<std::string>();
}

nlohmann::json Parse(const std::string& text)
{
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        throw Engine::FormatException("The snapshot reply is not JSON.");
    return json;
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

SnapshotPayload SnapshotPayload::FromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw Engine::FormatException("A snapshot record is not a JSON object.");
    SnapshotPayload payload;
    payload.Id = Text(json, "id");
    if (const nlohmann::json* author = JsonFields::Find(json, "author"))
    {
        if (!author->is_object())
            throw Engine::FormatException("The snapshot member 'author' is not a JSON object.");
        payload.Author.Name = Text(*author, "name");
    }
    payload.Name = Text(json, "name");
    payload.Version = Text(json, "version");
    payload.Location = Text(json, "location");
    payload.Description = Text(json, "description");
    payload.CreatedAt = Text(json, "created_at");
    payload.UpdatedAt = Text(json, "updated_at");
    return payload;
}

std::optional<std::vector<SnapshotPayload>> SnapshotPayload::ListFromText(const std::string& text)
{
    if (IsBlank(text))
        return std::nullopt;
    nlohmann::json json = Parse(text);
    if (json.is_null())
        return std::nullopt;
    if (!json.is_array())
        throw Engine::FormatException("The snapshot list reply is not a JSON array.");
    std::vector<SnapshotPayload> payloads;
    for (const nlohmann::json& entry : json)
        payloads.push_back(FromJson(entry));
    return payloads;
}

SnapshotPayload SnapshotPayload::FromText(const std::string& text)
{
    if (IsBlank(text))
        throw Engine::FormatException("The snapshot reply holds no JSON value.");
    return FromJson(Parse(text));
}

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Models
