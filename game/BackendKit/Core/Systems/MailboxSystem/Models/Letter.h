#pragma once
// One letter of the player's mailbox: id and subject (not empty), its JSON content, a code (not
// negative), the sender, the creation time as text (seconds from the read and claim
// procedures, the notification's time text from a listing), and the item and currency amounts
// read out of the content's "reward" (or else "resources") object. Immutable value; any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
{

class Letter
{
public:
    using Amounts = std::map<std::string, int32_t>;
    // (items, currencies)
    using Rewards = std::pair<Amounts, Amounts>;

    // Throws an error of the argument family for a broken rule or an amount that is not a whole
    // number inside 32 bits.
    Letter(std::optional<std::string> id, std::optional<std::string> subject, std::optional<nlohmann::json> content,
           int32_t code, std::optional<std::string> senderId, std::optional<std::string> createTime);

    static void Validate(const std::optional<std::string>& id, const std::optional<std::string>& subject,
                         const std::optional<nlohmann::json>& content, int32_t code,
                         const std::optional<std::string>& createTime);
    static Rewards ExtractRewards(const std::optional<nlohmann::json>& content);
    static Rewards ProcessRewardObject(const nlohmann::json& rewardJObject);

    const std::string& Id() const { return _id; }
    const std::string& Subject() const { return _subject; }
    const nlohmann::json& Content() const { return _content; }
    int32_t Code() const { return _code; }
    const std::optional<std::string>& SenderId() const { return _senderId; }
    const std::string& CreateTime() const { return _createTime; }
    const Amounts& Items() const { return _items; }
    const Amounts& Currencies() const { return _currencies; }

private:
    std::string _id;
    std::string _subject;
    nlohmann::json _content;
    int32_t _code;
    std::optional<std::string> _senderId;
    std::string _createTime;
    Amounts _items;
    Amounts _currencies;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
