/*
 * Converts two kinds of server data into letters and decides which faults cost one item and which
 * fail the whole call. Letter payloads are mapped in one loop that drops bad items and repeated
 * ids. Notifications are mapped one at a time into a failed or filled response, and the filtered
 * listing calls that step for each element, logs its failures and applies the predicate to what
 * remains. Input order is kept in both lists.
 */
#include "BackendKit/Core/Systems/MailboxSystem/LetterMapper.h"

#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/InvalidOperationException.h"

#include <fmt/format.h>

#include <set>

namespace Zandori::Omnira::Core::Systems::MailboxSystem
{

using Models::Letter;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

LetterMapper::LetterMapper(std::shared_ptr<Logger::ILogger> logger)
{
    // Checked once here, so the mapping methods can use the logger without testing it.
    if (!logger)
        throw Engine::ArgumentNullException("logger", "Logger cannot be null.");
    _logger = std::move(logger);
}

Response<LetterMapper::Letters>
LetterMapper::MapToLetter(const std::optional<std::vector<Models::LetterPayload>>& letterResponses) const
{
    // A missing list is a failure, whereas a present but empty list succeeds with no letters.
    if (!letterResponses)
        return FailedWith<Letters>(
            Engine::ArgumentNullException("letterResponses", "Attempted to map a null payload."));
    Letters letters;
    std::set<std::string> seen;
    for (const Models::LetterPayload& payload : *letterResponses)
    {
        if (!payload.Id)
        {
            _logger->Warning("LetterPayload with null Id encountered and skipped.");
            continue;
        }
        // The id is recorded before the letter is built. With ids A, A, B the second A is skipped,
        // even if the first A then fails to map.
        if (!seen.insert(*payload.Id).second)
        {
            _logger->Warning("Duplicate Letter Id '" + *payload.Id + "' found. Skipping.");
            continue;
        }
        // Only argument errors are turned into a skipped letter; any other exception leaves the
        // method and ends the loop.
        try
        {
            // The creation time is passed on as decimal text of its seconds part alone, so 1500
            // seconds becomes "1500".
            letters.emplace_back(payload.Id, payload.Subject, payload.Content, payload.Code, payload.Sender,
                                 std::to_string(payload.CreateTime.Seconds));
        }
        catch (const Engine::ArgumentException&)
        {
            // The letters of a claim are applied on the server already: one that cannot be read
            // must not cost the caller the others.
            _logger->Warning(fmt::format("Error mapping letter ID {0}. {1} Skipping.", *payload.Id,
                                         Engine::Exception::FullText(std::current_exception())));
        }
    }
    return Response<Letters>(std::move(letters));
}

Response<std::optional<Letter>> LetterMapper::MapNotificationToLetter(const Platform::Notification* notification) const
{
    using Result = Response<std::optional<Letter>>;
    if (notification == nullptr)
        return FailedWith<std::optional<Letter>>(
            Engine::ArgumentNullException("notification", "Attempted to map a null Notification."));
    // Stays unset when the notification has no content text, which is not an error; the letter is
    // then built without content.
    std::optional<nlohmann::json> content;
    if (!notification->Content.empty())
    {
        // The false argument makes the parser return a discarded value instead of throwing. Valid
        // JSON that is not an object, such as [1] or 5, is refused as well.
        nlohmann::json parsed = nlohmann::json::parse(notification->Content, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object())
            return FailedWith<std::optional<Letter>>(Engine::InvalidOperationException(
                "Failed to parse content for notification ID " + notification->Id + "."));
        content = std::move(parsed);
    }
    // A broken letter rule becomes a failed response carrying the notification's id, so a caller
    // working through a list can go on with the next one.
    try
    {
        return Result(Letter(notification->Id, notification->Subject, content, notification->Code,
                             notification->SenderId, notification->CreateTime));
    }
    catch (const Engine::ArgumentException&)
    {
        return FailedWith<std::optional<Letter>>(Engine::InvalidOperationException(
            fmt::format("Unexpected error mapping notification ID {0}. {1}", notification->Id,
                        Engine::Exception::FullText(std::current_exception()))));
    }
}

Response<LetterMapper::Letters>
LetterMapper::MapToFilteredLetter(const std::optional<std::vector<Platform::Notification>>& notifications,
                                  const Predicate& filter) const
{
    // Unlike MapToLetter, a missing list here yields a successful empty result. Repeated ids are
    // not looked for either: two notifications with the same id give two letters.
    Letters letters;
    if (!notifications)
        return Response<Letters>(std::move(letters));
    for (const Platform::Notification& notification : *notifications)
    {
        Response<std::optional<Letter>> mapped = MapNotificationToLetter(&notification);
        if (mapped.Failed())
        {
            _logger->Error("LetterMapper Failed to map notification or mapped letter was null. Exception: " +
                           Engine::Exception::MessageOf(mapped.Exception()));
            continue;
        }
        // An empty std::function would throw if called, so it is tested first and means that every
        // letter is kept. The payload can be dereferenced because a mapping that did not fail
        // holds a letter.
        if (filter && !filter(*mapped.Payload()))
            continue;
        letters.push_back(*mapped.Payload());
    }
    return Response<Letters>(std::move(letters));
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem
