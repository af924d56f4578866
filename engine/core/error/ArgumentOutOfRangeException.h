#pragma once
// An argument lay outside the values allowed for it. Any thread.

#include "engine/core/error/ArgumentException.h"

namespace Engine
{

class ArgumentOutOfRangeException : public ArgumentException
{
public:
    explicit ArgumentOutOfRangeException(const std::string& paramName, const std::string& message = {})
        : ArgumentException(message.empty() ? "Specified argument was out of the range of valid values." : message,
                            paramName)
    {
    }
};

} // namespace Engine
