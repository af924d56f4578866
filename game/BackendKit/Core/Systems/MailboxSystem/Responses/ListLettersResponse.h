#pragma once
// One page of the player's letters: the letters by id (none for an empty page) and the cursor
// of the next page. The mailbox reports failures in the outer Response and never sets this
// one's exception. Immutable value; any thread.

#include "BackendKit/Core/Systems/MailboxSystem/Models/LetterEntity.h"

#include <exception>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Responses
{

class ListLettersResponse
{
public:
    ListLettersResponse() = default;
    ListLettersResponse(std::string cursor, std::optional<Models::LetterEntity> entity)
        : _entity(std::move(entity)), _cursor(std::move(cursor))
    {
    }
    explicit ListLettersResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::optional<Models::LetterEntity>& Entity() const { return _entity; }
    const std::string& Cursor() const { return _cursor; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::optional<Models::LetterEntity> _entity;
    std::string _cursor;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Responses
