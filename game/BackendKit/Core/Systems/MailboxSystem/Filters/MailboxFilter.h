#pragma once
// The common base of the mailbox's letter filters. Value type.

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Filters
{

class MailboxFilter
{
public:
    virtual ~MailboxFilter() = default;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Filters
