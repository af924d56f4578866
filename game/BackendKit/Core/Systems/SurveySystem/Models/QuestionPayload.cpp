#include "BackendKit/Core/Systems/SurveySystem/Models/QuestionPayload.h"

#include "BackendKit/Utility/Json/JsonMembers.h"
#include "engine/core/error/FormatException.h"

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

using Utility::Json::JsonMembers;

QuestionPayload QuestionPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A survey question");
    QuestionPayload payload;
    payload.Id = JsonMembers::Text(json, "id");
    payload.Text = JsonMembers::Text(json, "text");
    payload.Type = JsonMembers::Text(json, "type");
    if (const nlohmann::json* image = JsonMembers::Raw(json, "image"))
        payload.Image = *image;
    if (const nlohmann::json* options = JsonMembers::Raw(json, "options"); options && !options->is_null())
    {
        if (!options->is_array())
            throw Engine::FormatException("The reply member 'options' is not a list.");
        payload.Options = options->get<std::vector<nlohmann::json>>();
    }
    payload.IsHidden = JsonMembers::Bool(json, "is_hidden");
    payload.IsRequired = JsonMembers::Bool(json, "is_required");
    return payload;
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
