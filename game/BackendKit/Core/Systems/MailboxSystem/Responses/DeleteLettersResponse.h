#pragma once
// The outcome of a letter deletion: the ids deleted, or the failure with no ids. Failed() is
// true exactly when Exception() is set. Immutable value; any thread.

#include <exception>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Responses
{

class DeleteLettersResponse
{
public:
    DeleteLettersResponse() = default;
    explicit DeleteLettersResponse(std::vector<std::string> deletedIds) : _ids(std::move(deletedIds)) {}
    explicit DeleteLettersResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::vector<std::string>& Ids() const { return _ids; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::vector<std::string> _ids;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Responses
