#pragma once
// Maps journals from the server into entities: the attachment's reward is built (and checked)
// first, then the journal; the first broken rule ends the mapping with its argument error.
// Logs and skips nothing. Owned by the journal system; stateless, any thread.

#include "BackendKit/Core/Systems/JournalSystem/Responses/IJournalEntityMapper.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
{

class JournalEntityMapper final : public IJournalEntityMapper
{
public:
    Models::JournalEntity MapToEntity(const Models::JournalPayload& payload) const override;
    static Models::JournalAttachment MapAttachment(const Models::JournalAttachmentPayload& attachment);
    static Models::JournalReward MapReward(const Models::JournalRewardPayload& reward);
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
