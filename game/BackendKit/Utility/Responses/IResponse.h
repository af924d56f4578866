#pragma once
// The common view of every kit result, for code that does not know the payload type (the RPC
// retry reads a restore's outcome through it): the failure, if any, and whether there is one.

#include <exception>

namespace Zandori::Omnira::Utility::Responses
{

class IResponse
{
public:
    virtual ~IResponse() = default;
    virtual const std::exception_ptr& Exception() const = 0;
    // True exactly when Exception() holds a failure.
    virtual bool Failed() const = 0;
};

} // namespace Zandori::Omnira::Utility::Responses
