/*
 * Builds a letter in two stages: the arguments are checked first, then the reward amounts are read
 * out of the content, and the members are filled once both have succeeded. A broken rule or a bad
 * amount therefore leaves no letter behind. ExtractRewards picks the reward object and
 * ProcessRewardObject splits it into items and currencies through ReadAmounts.
 */
#include "BackendKit/Core/Systems/MailboxSystem/Models/Letter.h"

#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"
#include "engine/serialization/JsonInteger.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
{

namespace
{
// The amounts of one member ("items" or "currencies") of a reward object, refusing an amount
// that is not a whole number inside 32 bits instead of keeping its low bits.
void ReadAmounts(const nlohmann::json& reward, const char* name, Letter::Amounts& amounts)
{
    // A missing member, or one that is not an object, counts as no amounts and is no error.
    auto member = reward.find(name);
    if (member == reward.end() || !member->is_object())
        return;
    for (auto it = member->begin(); it != member->end(); ++it)
    {
        // Default wording for a value that never reaches Read: {"gem":"5"} under "items" reports
        // that the amount of 'gem' is not a number.
        std::string error = "is not a number";
        std::optional<int32_t> amount = it->is_number() ? Engine::JsonInteger::Read<int32_t>(*it, error) : std::nullopt;
        if (!amount)
            throw Engine::ArgumentOutOfRangeException(name, "The amount of '" + it.key() + "' " + error + ".");
        amounts[it.key()] = *amount;
    }
}
} // namespace

Letter::Letter(std::optional<std::string> id, std::optional<std::string> subject, std::optional<nlohmann::json> content,
               int32_t code, std::optional<std::string> senderId, std::optional<std::string> createTime)
{
    // Must come first, as the optionals are dereferenced below without another check. The sender
    // is not checked and may be absent.
    Validate(id, subject, content, code, createTime);
    // Has to precede the move of content below, which would leave nothing to read the rewards
    // from.
    Rewards rewards = ExtractRewards(content);
    _id = std::move(*id);
    _subject = std::move(*subject);
    _content = std::move(*content);
    _code = code;
    _senderId = std::move(senderId);
    _createTime = std::move(*createTime);
    _items = std::move(rewards.first);
    _currencies = std::move(rewards.second);
}

void Letter::Validate(const std::optional<std::string>& id, const std::optional<std::string>& subject,
                      const std::optional<nlohmann::json>& content, int32_t code,
                      const std::optional<std::string>& createTime)
{
    if (!id || id->empty())
        throw Engine::ArgumentException("Letter ID cannot be null or empty.", "id");
    if (!subject || subject->empty())
        throw Engine::ArgumentException("Letter subject cannot be null or empty.", "subject");
    // Only an absent content is refused; a JSON null or a plain string passes and yields no
    // rewards.
    if (!content)
        throw Engine::ArgumentNullException("content", "Letter content cannot be null.");
    if (code < 0)
        throw Engine::ArgumentOutOfRangeException("code", "Letter code cannot be negative.");
    if (!createTime || createTime->empty())
        throw Engine::ArgumentException("Create time cannot be null or empty.", "createTime");
}

Letter::Rewards Letter::ExtractRewards(const std::optional<nlohmann::json>& content)
{
    Rewards rewards;
    if (!content || !content->is_object())
        return rewards;
    if (auto resources = content->find("resources"); resources != content->end() && resources->is_object())
        rewards = ProcessRewardObject(*resources);
    // Read second so that "reward" wins, and it replaces the whole result instead of merging: with
    // 5 gold in "resources" and 2 gems in "reward", the letter holds just the gems. An empty
    // "reward" object clears the amounts too. "resources" is still parsed beforehand, so a bad
    // amount there throws even when "reward" would replace it.
    if (auto reward = content->find("reward"); reward != content->end() && reward->is_object())
        rewards = ProcessRewardObject(*reward);
    return rewards;
}

Letter::Rewards Letter::ProcessRewardObject(const nlohmann::json& rewardJObject)
{
    Rewards rewards;
    // Currencies go in the pair's second half and items in its first; swapping them would compile
    // unnoticed, as both have the same type.
    ReadAmounts(rewardJObject, "currencies", rewards.second);
    ReadAmounts(rewardJObject, "items", rewards.first);
    return rewards;
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
