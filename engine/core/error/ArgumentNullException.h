#pragma once
// A required argument was missing (null, or an empty text where one is needed). Any thread.

#include "engine/core/error/ArgumentException.h"

namespace Engine
{

class ArgumentNullException : public ArgumentException
{
public:
    explicit ArgumentNullException(const std::string& paramName, const std::string& message = {})
        : ArgumentException(message.empty() ? "Value cannot be null." : message, paramName)
    {
    }
};

} // namespace Engine
