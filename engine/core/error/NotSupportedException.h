#pragma once
// An operation the object does not offer was asked for. Any thread.

#include "engine/core/error/Exception.h"

namespace Engine
{

class NotSupportedException : public Exception
{
public:
    explicit NotSupportedException(const std::string& message, std::exception_ptr inner = nullptr)
        : Exception(message, std::move(inner))
    {
    }
};

} // namespace Engine
