#pragma once
// The payload record of a live-ops operation that answers with one entity or a collection of
// them: the entity part (none when failed or when built empty), Exception, and Failed(), true
// exactly when Exception is set. The systems report failures in the outer Response and leave
// this one's exception empty. Immutable value; any thread.

#include <exception>
#include <optional>
#include <utility>

namespace Zandori::Omnira::Utility::Responses
{

template <typename TEntity> class EntityResponse
{
public:
    EntityResponse() = default;
    explicit EntityResponse(TEntity entity) : _entity(std::move(entity)) {}
    explicit EntityResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::optional<TEntity>& Entity() const { return _entity; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::optional<TEntity> _entity;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Utility::Responses
