#pragma once
// A call was not valid in the object's current state. Any thread.

#include "engine/core/error/Exception.h"

namespace Engine
{

class InvalidOperationException : public Exception
{
public:
    explicit InvalidOperationException(const std::string& message, std::exception_ptr inner = nullptr)
        : Exception(message, std::move(inner))
    {
    }
};

} // namespace Engine
