#pragma once
// Turns the mailbox's letter payloads and the player's notifications into letters. A payload
// without an id, a repeated id and a letter that breaks a rule (an amount outside 32 bits
// included) are left out with a warning, so a claim the server applied still returns every
// letter that can be read; a notification that cannot be mapped is left out with an error line.
// Never throws for bad data. Owned by the mailbox system; keeps nothing between calls.

#include "BackendKit/Core/Systems/MailboxSystem/Models/Letter.h"
#include "BackendKit/Core/Systems/MailboxSystem/Models/LetterPayload.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "platform/gameserver/NotificationRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Zandori::Omnira::Core::Systems::MailboxSystem
{

class LetterMapper
{
public:
    using Letters = std::vector<Models::Letter>;
    using Predicate = std::function<bool(const Models::Letter&)>;

    // Throws Engine::ArgumentNullException ("logger") for a missing logger.
    explicit LetterMapper(std::shared_ptr<Logger::ILogger> logger);

    Utility::Responses::Response<Letters>
    MapToLetter(const std::optional<std::vector<Models::LetterPayload>>& letterResponses) const;
    Utility::Responses::Response<Letters>
    MapToFilteredLetter(const std::optional<std::vector<Platform::Notification>>& notifications,
                        const Predicate& filter = {}) const;
    Utility::Responses::Response<std::optional<Models::Letter>>
    MapNotificationToLetter(const Platform::Notification* notification) const;

private:
    std::shared_ptr<Logger::ILogger> _logger;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem
