#pragma once
// The criteria a full mailbox listing keeps letters by: a code, a sender and a subject, each
// optional (an empty text is no criterion). The predicate is built once, from the criteria set
// at construction, tested in that order; its terms read the filter's current values, so
// changing a criterion that took part changes what it compares with, while setting one that was
// absent adds nothing, and clearing the code makes its term match no letter. Shared by the
// request and the predicate; main thread.

#include "BackendKit/Core/Systems/MailboxSystem/Filters/MailboxFilter.h"
#include "BackendKit/Core/Systems/MailboxSystem/Models/Letter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Filters
{

class LetterFilter : public MailboxFilter
{
public:
    using Predicate = std::function<bool(const Models::Letter&)>;

    LetterFilter(std::optional<int32_t> statusCode = {}, std::optional<std::string> senderId = {},
                 std::optional<std::string> subject = {});

    std::optional<int32_t> StatusCode() const { return _criteria->StatusCode; }
    void SetStatusCode(std::optional<int32_t> value) { _criteria->StatusCode = value; }
    const std::optional<std::string>& SenderId() const { return _criteria->SenderId; }
    void SetSenderId(std::optional<std::string> value) { _criteria->SenderId = std::move(value); }
    const std::optional<std::string>& Subject() const { return _criteria->Subject; }
    void SetSubject(std::optional<std::string> value) { _criteria->Subject = std::move(value); }

    // Never empty; accepts every letter when no criterion was set at construction.
    virtual Predicate GetPredicate() const { return _predicate; }

private:
    struct Criteria
    {
        std::optional<int32_t> StatusCode;
        std::optional<std::string> SenderId;
        std::optional<std::string> Subject;
    };

    std::shared_ptr<Criteria> _criteria;
    Predicate _predicate;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Filters
