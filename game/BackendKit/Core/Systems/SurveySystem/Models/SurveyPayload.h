#pragma once
// One survey as the web API sends it. Missing members keep their empty values; a null where a
// number, a boolean, a date-time, a question or the reward preview belongs throws
// Engine::FormatException. Value type; any thread.

#include "BackendKit/Core/Systems/SurveySystem/Models/QuestionPayload.h"
#include "BackendKit/Core/Systems/SurveySystem/Models/RewardPreviewPayload.h"
#include "engine/core/time/DateTime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

struct SurveyPayload
{
    int32_t Id = 0;
    std::optional<std::string> Title;
    std::optional<std::string> Description;
    std::optional<std::vector<QuestionPayload>> Questions;
    Engine::DateTime ExpireAt;
    Engine::DateTime CreatedAt;
    bool HasReward = false;
    RewardPreviewPayload RewardPreview;

    static SurveyPayload FromJson(const nlohmann::json& json);
    // A JSON array of surveys.
    static std::vector<SurveyPayload> ListFromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
