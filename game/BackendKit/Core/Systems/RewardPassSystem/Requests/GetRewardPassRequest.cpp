/*
 * Checks and stores the id of the pass to read, and writes it as a JSON object with one key.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/GetRewardPassRequest.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
{

GetRewardPassRequest::GetRewardPassRequest(std::optional<std::string> passId)
{
    // Ensures the optional holds a value before it is dereferenced and moved from.
    Validate(passId);
    _passId = std::move(*passId);
}

void GetRewardPassRequest::Validate(const std::optional<std::string>& passId)
{
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(passId))
        throw Engine::ArgumentException("Reward pass ID cannot be null or empty.", "passId");
}

nlohmann::ordered_json ToJson(const GetRewardPassRequest& request)
{
    // The outer braces hold one key and value pair, which nlohmann reads as an object, not as an
    // array.
    return {{"pass_id", request.PassId()}};
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
