#pragma once
// There is no usable session (missing, null or expired): a new login cures it, which is how
// callers tell it from other failures. Stored in results, not thrown, by the kit's operations. Any thread.

#include "engine/core/error/Exception.h"

namespace Zandori::Omnira::Runtime::Exceptions
{

class InvalidSessionException : public Engine::Exception
{
public:
    InvalidSessionException() : Engine::Exception("Exception of type 'InvalidSessionException' was thrown.") {}
    explicit InvalidSessionException(const std::string& message, std::exception_ptr inner = nullptr)
        : Engine::Exception(message, std::move(inner))
    {
    }
};

} // namespace Zandori::Omnira::Runtime::Exceptions
