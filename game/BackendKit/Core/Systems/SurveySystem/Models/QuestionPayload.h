#pragma once
// One survey question as the web API sends it; the image and the options are kept unread.
// Value type; any thread.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

struct QuestionPayload
{
    std::optional<std::string> Id;
    std::optional<std::string> Text;
    std::optional<std::string> Type;
    nlohmann::json Image;
    std::optional<std::vector<nlohmann::json>> Options;
    bool IsHidden = false;
    bool IsRequired = false;

    // Throws Engine::FormatException for a null or a member of the wrong type.
    static QuestionPayload FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
