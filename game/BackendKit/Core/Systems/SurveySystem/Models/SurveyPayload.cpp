/*
 * Reads one survey, or a JSON array of them, into payloads. Only the JSON types are checked here;
 * the id's range, empty texts and the expiry are left to SurveyEntity, and the reward amounts stay
 * raw until they are asked for. ListFromJson is all or nothing: an exception from one survey ends
 * the whole list.
 */
#include "BackendKit/Core/Systems/SurveySystem/Models/SurveyPayload.h"

#include "BackendKit/Utility/Json/JsonMembers.h"
#include "engine/core/error/FormatException.h"

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

using Utility::Json::JsonMembers;

SurveyPayload SurveyPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A survey");
    SurveyPayload payload;
    payload.Id = JsonMembers::Int32(json, "id");
    payload.Title = JsonMembers::Text(json, "title");
    payload.Description = JsonMembers::Text(json, "description");
    // A missing or null list leaves Questions absent, which SurveyEntity refuses later.
    if (const nlohmann::json* questions = JsonMembers::Raw(json, "questions"); questions && !questions->is_null())
    {
        if (!questions->is_array())
            throw Engine::FormatException("The reply member 'questions' is not a list.");
        // Set before the loop, so that [] gives an empty list and not an absent one, and push_back
        // has a vector to work on.
        payload.Questions.emplace();
        for (const nlohmann::json& question : *questions)
            payload.Questions->push_back(QuestionPayload::FromJson(question));
    }
    payload.ExpireAt = JsonMembers::DateTime(json, "expire_at");
    payload.CreatedAt = JsonMembers::DateTime(json, "created_at");
    payload.HasReward = JsonMembers::Bool(json, "has_reward");
    if (const nlohmann::json* preview = JsonMembers::Raw(json, "reward_preview"))
        payload.RewardPreview = RewardPreviewPayload::FromJson(*preview);
    return payload;
}

std::vector<SurveyPayload> SurveyPayload::ListFromJson(const nlohmann::json& json)
{
    if (!json.is_array())
        throw Engine::FormatException("The survey list is not a JSON array.");
    std::vector<SurveyPayload> surveys;
    for (const nlohmann::json& survey : json)
        surveys.push_back(FromJson(survey));
    return surveys;
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
