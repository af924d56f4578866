#pragma once
// One page of the player's letters to ask for: the page size (at least 1) and the page's cursor
// (none for the first). Immutable value.

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
{

class ListLettersRequest
{
public:
    // Throws Engine::ArgumentOutOfRangeException ("pageLimit") for a page size below 1.
    ListLettersRequest(int32_t pageLimit, std::optional<std::string> cursor);

    static void Validate(int32_t pageLimit);

    int32_t PageLimit() const { return _pageLimit; }
    const std::optional<std::string>& Cursor() const { return _cursor; }

private:
    int32_t _pageLimit;
    std::optional<std::string> _cursor;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
