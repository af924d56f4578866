#pragma once
// A text did not have the form its parser expects. Any thread.

#include "engine/core/error/Exception.h"

namespace Engine
{

class FormatException : public Exception
{
public:
    explicit FormatException(const std::string& message, std::exception_ptr inner = nullptr)
        : Exception(message, std::move(inner))
    {
    }
};

} // namespace Engine
