#pragma once
// Every letter of the player's mailbox to ask for, page by page: the page size (at least 1),
// the cursor to start at (none for the first page) and the filter the letters are kept by (one
// that keeps all when none is given). Immutable value; the filter is shared.

#include "BackendKit/Core/Systems/MailboxSystem/Filters/LetterFilter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
{

class ListAllLettersRequest
{
public:
    // Throws Engine::ArgumentException ("pageLimit") for a page size below 1.
    ListAllLettersRequest(int32_t pageLimit, std::optional<std::string> cursor = {},
                          std::shared_ptr<Filters::LetterFilter> filter = nullptr);

    static void Validate(int32_t pageLimit);

    int32_t PageLimit() const { return _pageLimit; }
    const std::optional<std::string>& Cursor() const { return _cursor; }
    const Filters::LetterFilter& Filter() const { return *_filter; }

private:
    int32_t _pageLimit;
    std::optional<std::string> _cursor;
    std::shared_ptr<Filters::LetterFilter> _filter;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
