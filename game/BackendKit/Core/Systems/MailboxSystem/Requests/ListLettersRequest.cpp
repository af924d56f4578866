/*
 * Checks the page size of a single-page listing and stores it with the cursor, which is taken
 * unchecked.
 */
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ListLettersRequest.h"

#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
{

ListLettersRequest::ListLettersRequest(int32_t pageLimit, std::optional<std::string> cursor)
{
    Validate(pageLimit);
    _pageLimit = pageLimit;
    _cursor = std::move(cursor);
}

void ListLettersRequest::Validate(int32_t pageLimit)
{
    // Throws the out-of-range error for 0 or less, where ListAllLettersRequest throws
    // ArgumentException.
    if (pageLimit < 1)
        throw Engine::ArgumentOutOfRangeException("pageLimit", "Page limit must be greater than zero.");
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
