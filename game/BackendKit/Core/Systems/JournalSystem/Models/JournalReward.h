#pragma once
// The reward of a journal's attachment: currency and item amounts by key, either map may be
// absent but not both without entries; keys are not blank and amounts are positive. Immutable
// once built; shared by reference. Any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
{

class JournalReward
{
public:
    using Amounts = std::map<std::string, int32_t>;

    // Throws Engine::ArgumentException for the first broken rule.
    JournalReward(std::optional<Amounts> currencies, std::optional<Amounts> items);

    static void Validat(const std::optional<Amounts>& currencies, const std::optional<Amounts>& items);
    static void ValidateDictionary(const Amounts& dict, const std::string& dictName);

    const std::optional<Amounts>& Currencies() const { return _currencies; }
    const std::optional<Amounts>& Items() const { return _items; }

private:
    std::optional<Amounts> _currencies;
    std::optional<Amounts> _items;
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
