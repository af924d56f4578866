/*
 * Turns a server payload into an entity, building from the inside out: reward, attachment,
 * journal. The constructors of those types apply the rules, and their errors pass through
 * unchanged.
 */
#include "BackendKit/Core/Systems/JournalSystem/Responses/JournalEntityMapper.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
{

using namespace Models;

JournalEntity JournalEntityMapper::MapToEntity(const JournalPayload& payload) const
{
    // Maps that are present but empty still count as an attachment, so they reach JournalReward,
    // which throws and fails the whole journal.
    bool noAttachment = !payload.Attachment.Reward.Items && !payload.Attachment.Reward.Currencies;
    // Catches a payload with nothing set, giving one clear error. A payload with only state 1 gets
    // past this and fails on its missing id instead.
    bool empty = !payload.Id && !payload.Title && !payload.Content && !payload.CreatedAt && !payload.UpdatedAt &&
                 !payload.Metadata && payload.Category == 0 && payload.State == 0 && noAttachment;
    if (empty)
        throw Engine::ArgumentException("Journal payload is default/empty.", "payload");
    std::optional<JournalAttachment> attachment;
    if (!noAttachment)
        attachment = MapAttachment(payload.Attachment);
    return JournalEntity(payload.Id, payload.Title, payload.State, payload.Content, payload.Category, payload.Metadata,
                         std::move(attachment), payload.CreatedAt, payload.UpdatedAt);
}

JournalAttachment JournalEntityMapper::MapAttachment(const JournalAttachmentPayload& attachment)
{
    return JournalAttachment(std::make_shared<const JournalReward>(MapReward(attachment.Reward)));
}

JournalReward JournalEntityMapper::MapReward(const JournalRewardPayload& reward)
{
    // Currencies go first; both maps share one type, so a swap would compile.
    return JournalReward(reward.Currencies, reward.Items);
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
