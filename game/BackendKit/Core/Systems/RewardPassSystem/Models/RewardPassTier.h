#pragma once
// One tier of a reward pass: its index (the integer text it is keyed by), id, title and
// description (none blank), whether it is unlocked, and its rewards by reward key. Immutable
// once built; shared by reference. Any thread.

#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardContainer.h"

#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

class RewardPassTier
{
public:
    using Rewards = std::map<std::string, RewardContainer>;

    // Throws Engine::ArgumentException naming the first blank text.
    RewardPassTier(std::optional<std::string> index, std::optional<std::string> id, std::optional<std::string> title,
                   std::optional<std::string> description, bool unlocked, Rewards rewards);

    static void Validate(const std::optional<std::string>& index, const std::optional<std::string>& id,
                         const std::optional<std::string>& title, const std::optional<std::string>& description);

    const std::string& Index() const { return _index; }
    const std::string& Id() const { return _id; }
    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    bool Unlocked() const { return _unlocked; }
    const Rewards& RewardsByKey() const { return _rewards; }

private:
    std::string _index;
    std::string _id;
    std::string _title;
    std::string _description;
    bool _unlocked;
    Rewards _rewards;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
