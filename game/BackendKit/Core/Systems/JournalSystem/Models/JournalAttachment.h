#pragma once
// The attachment of a journal: the reward it holds (never absent). Immutable once built; shared
// by reference. Any thread.

#include "BackendKit/Core/Systems/JournalSystem/Models/JournalReward.h"

#include <memory>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
{

class JournalAttachment
{
public:
    // Throws Engine::ArgumentNullException ("reward") when the reward is absent.
    explicit JournalAttachment(std::shared_ptr<const JournalReward> reward);

    static void Validate(const std::shared_ptr<const JournalReward>& reward);

    const JournalReward& Reward() const { return *_reward; }

private:
    std::shared_ptr<const JournalReward> _reward;
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
