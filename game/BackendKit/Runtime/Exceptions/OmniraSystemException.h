#pragma once
// An operation of a kit component failed; the message names the component and the operation,
// the cause is the inner exception. Stored in results, not thrown, by the kit's operations. Any thread.

#include "engine/core/error/Exception.h"

namespace Zandori::Omnira::Runtime::Exceptions
{

class OmniraSystemException : public Engine::Exception
{
public:
    OmniraSystemException() : Engine::Exception("Exception of type 'OmniraSystemException' was thrown.") {}
    explicit OmniraSystemException(const std::string& message, std::exception_ptr inner = nullptr)
        : Engine::Exception(message, std::move(inner))
    {
    }
};

} // namespace Zandori::Omnira::Runtime::Exceptions
