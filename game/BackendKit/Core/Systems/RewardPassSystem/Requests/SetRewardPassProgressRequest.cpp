/*
 * Checks a whole map of progress values before storing it, then writes it as a nested JSON object.
 * One bad entry rejects the entire request, so a partly valid map is never stored.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/SetRewardPassProgressRequest.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
{

SetRewardPassProgressRequest::SetRewardPassProgressRequest(std::optional<Values> progress)
{
    Validate(progress);
    _progress = std::move(*progress);
}

void SetRewardPassProgressRequest::Validate(const std::optional<Values>& progress)
{
    // The null test comes first because the tests after it dereference the optional.
    if (!progress)
        throw Engine::ArgumentNullException("progress", "Progress cannot be null.");
    if (progress->empty())
        throw Engine::ArgumentException("Progress cannot be empty.", "progress");
    // Entries are visited in key order, so the first bad key in sorted order decides which
    // exception is thrown. With {"a": -1, " ": 5} the blank key sorts first and is the one
    // reported.
    for (const auto& [key, value] : *progress)
    {
        if (Utility::WhiteSpace::IsNullOrWhiteSpace(key))
            throw Engine::ArgumentException("Progress key cannot be null, empty, or whitespace.", "progress");
        // Zero is a valid progress value.
        if (value < 0)
            throw Engine::ArgumentOutOfRangeException("progress", "Progress value cannot be negative.");
    }
}

nlohmann::ordered_json ToJson(const SetRewardPassProgressRequest& request)
{
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : request.Progress())
        values[key] = value;
    return {{"progress", std::move(values)}};
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
