/*
 * Builds a letter predicate by starting from one that accepts everything and wrapping it once for
 * each criterion present.
 */
#include "BackendKit/Core/Systems/MailboxSystem/Filters/LetterFilter.h"

#include "BackendKit/Core/Systems/MailboxSystem/Filters/ExpressionExtensions.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Filters
{

using Models::Letter;

LetterFilter::LetterFilter(std::optional<int32_t> statusCode, std::optional<std::string> senderId,
                           std::optional<std::string> subject)
    : _criteria(std::make_shared<Criteria>(Criteria{statusCode, std::move(senderId), std::move(subject)}))
{
    _predicate = [](const Letter&) { return true; };
    // The terms capture this shared pointer rather than the filter itself, so a predicate handed
    // out stays usable after the filter is gone.
    std::shared_ptr<const Criteria> criteria = _criteria;
    // A code of 0 counts as a criterion, since the test is for presence and not for value. And
    // receives a copy of the predicate built so far, so the new one does not refer to itself.
    if (criteria->StatusCode)
        _predicate = ExpressionExtensions::And<Letter>(_predicate, [criteria](const Letter& letter)
                                                       { return criteria->StatusCode == letter.Code(); });
    // Emptiness is tested only here. Code 5, sender "" and subject "Hi" give two terms, code then
    // subject.
    if (criteria->SenderId && !criteria->SenderId->empty())
        _predicate = ExpressionExtensions::And<Letter>(_predicate, [criteria](const Letter& letter)
                                                       { return letter.SenderId() == criteria->SenderId; });
    if (criteria->Subject && !criteria->Subject->empty())
        _predicate = ExpressionExtensions::And<Letter>(_predicate, [criteria](const Letter& letter)
                                                       { return letter.Subject() == criteria->Subject; });
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Filters
