#include "BackendKit/Core/Systems/SupportSystem/Responses/GenerateUrlResponse.h"

#include "BackendKit/Utility/Json/JsonFields.h"
#include "engine/core/error/FormatException.h"

#include <nlohmann/json.hpp>

namespace Zandori::Omnira::Core::Systems::SupportSystem::Responses
{

namespace
{
std::optional<std::string> Text(const nlohmann::json& object, const char* name)
{
    const nlohmann::json* value = Utility::Json::JsonFields::Find(object, name);
    if (value == nullptr || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        throw Engine::FormatException(std::string("The reply member '") + name + "' is not a text.");
    return value->get<std::string>();
}
} // namespace

GenerateUrlResponse GenerateUrlResponse::FromText(const std::string& text)
{
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw Engine::FormatException("The link reply is not a JSON object.");
    return GenerateUrlResponse{Text(json, "url"), Text(json, "error")};
}

} // namespace Zandori::Omnira::Core::Systems::SupportSystem::Responses
