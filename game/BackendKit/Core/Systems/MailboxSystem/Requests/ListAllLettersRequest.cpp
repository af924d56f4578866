/*
 * Checks the page size of a full listing and fills in a default filter when none is given.
 */
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ListAllLettersRequest.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
{

ListAllLettersRequest::ListAllLettersRequest(int32_t pageLimit, std::optional<std::string> cursor,
                                             std::shared_ptr<Filters::LetterFilter> filter)
{
    Validate(pageLimit);
    _pageLimit = pageLimit;
    _cursor = std::move(cursor);
    // Keeps _filter non-null, which Filter() relies on when it dereferences the pointer unchecked.
    _filter = filter ? std::move(filter) : std::make_shared<Filters::LetterFilter>();
}

void ListAllLettersRequest::Validate(int32_t pageLimit)
{
    // 1 is the smallest size accepted; 0 and negatives throw.
    if (pageLimit < 1)
        throw Engine::ArgumentException("Page limit must be greater than zero.", "pageLimit");
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
