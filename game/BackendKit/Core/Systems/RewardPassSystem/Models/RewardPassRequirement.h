#pragma once
// One requirement of a reward pass: its id and the level it asks for (at least 1). Immutable
// once built. Any thread.

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

class RewardPassRequirement
{
public:
    // Throws Engine::ArgumentException for a blank id, ArgumentOutOfRangeException for a level below 1.
    RewardPassRequirement(std::optional<std::string> id, int32_t level);

    static void Validate(const std::optional<std::string>& id, int32_t level);

    const std::string& Id() const { return _id; }
    int32_t Level() const { return _level; }

private:
    std::string _id;
    int32_t _level;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
