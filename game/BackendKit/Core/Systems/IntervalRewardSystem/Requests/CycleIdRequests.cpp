#include "BackendKit/Core/Systems/IntervalRewardSystem/Requests/CycleIdRequests.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
{

StartRewardCycleRequest::StartRewardCycleRequest(std::optional<std::string> id)
{
    Validate(id);
    _id = std::move(*id);
}

void StartRewardCycleRequest::Validate(const std::optional<std::string>& id)
{
    if (!id || id->empty())
        throw Engine::ArgumentException("Reward cycle ID cannot be null or empty.", "id");
}

GetRewardCycleRequest::GetRewardCycleRequest(std::optional<std::string> id)
{
    Validate(id);
    _id = std::move(*id);
}

void GetRewardCycleRequest::Validate(const std::optional<std::string>& id)
{
    if (!id || id->empty())
        throw Engine::ArgumentException("Reward Cycle ID cannot be null or empty.", "id");
}

nlohmann::ordered_json ToJson(const StartRewardCycleRequest& request)
{
    return {{"Id", request.Id()}};
}

nlohmann::ordered_json ToJson(const GetRewardCycleRequest& request)
{
    return {{"Id", request.Id()}};
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
