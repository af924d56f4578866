#pragma once
// The requests that name one reward cycle by id (not empty): start it, or read it. Sent as
// {"Id"}. Immutable values.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
{

class StartRewardCycleRequest
{
public:
    // Throws Engine::ArgumentException ("id") for an empty id.
    explicit StartRewardCycleRequest(std::optional<std::string> id);
    static void Validate(const std::optional<std::string>& id);
    const std::string& Id() const { return _id; }

private:
    std::string _id;
};

class GetRewardCycleRequest
{
public:
    // Throws Engine::ArgumentException ("id") for an empty id.
    explicit GetRewardCycleRequest(std::optional<std::string> id);
    static void Validate(const std::optional<std::string>& id);
    const std::string& Id() const { return _id; }

private:
    std::string _id;
};

nlohmann::ordered_json ToJson(const StartRewardCycleRequest& request);
nlohmann::ordered_json ToJson(const GetRewardCycleRequest& request);

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
