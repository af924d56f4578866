#pragma once
// A survey's reward preview as the kit hands it out: item and currency amounts by name, an
// absent map given as an empty one. No checks. Immutable value.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

class RewardPreviewEntity
{
public:
    using Amounts = std::map<std::string, int32_t>;

    RewardPreviewEntity() = default;
    RewardPreviewEntity(std::optional<Amounts> items, std::optional<Amounts> currencies)
        : _items(items ? std::move(*items) : Amounts{}), _currencies(currencies ? std::move(*currencies) : Amounts{})
    {
    }

    const Amounts& Items() const { return _items; }
    const Amounts& Currencies() const { return _currencies; }

private:
    Amounts _items;
    Amounts _currencies;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
