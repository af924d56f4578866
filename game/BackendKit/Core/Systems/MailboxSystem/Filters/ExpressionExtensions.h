#pragma once
// Conjunction of predicates over one record: the right term runs only when the left one holds.
// Stateless; any thread.

#include <functional>

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Filters
{

class ExpressionExtensions
{
public:
    template <typename T>
    static std::function<bool(const T&)> And(std::function<bool(const T&)> left, std::function<bool(const T&)> right)
    {
        return [left = std::move(left), right = std::move(right)](const T& value)
        { return left(value) && right(value); };
    }
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Filters
