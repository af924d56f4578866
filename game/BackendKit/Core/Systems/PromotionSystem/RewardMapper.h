#pragma once
// The promotion system's reward mapper: categories and entries in the server's order, strings
// holding 32-bit whole numbers read as numbers, everything else (null, fractions, out of range,
// other types) skipped with a "RewardMapper ..." warning. Holds the kit logger; main thread.

#include "BackendKit/Core/Systems/PromotionSystem/IRewardMapper.h"

#include <memory>

namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

class RewardMapper final : public IRewardMapper
{
public:
    explicit RewardMapper(std::shared_ptr<Logger::ILogger> logger);

    MappedRewards MapRewardsWithGeneric(const std::optional<nlohmann::ordered_json>& rewardPayload) override;
    void RemoveInvalidEntries(MappedRewards& rewards) override;

    // A 32-bit decimal whole number with an optional sign and white space around it.
    static std::optional<int32_t> ParseInt32(const std::string& text);

private:
    std::shared_ptr<Logger::ILogger> _logger;
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
