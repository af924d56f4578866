#pragma once
// An argument was wrong: the message says how, ParamName names it. The derived
// ArgumentNullException and ArgumentOutOfRangeException tell the two common cases apart.
// Any thread.

#include "engine/core/error/Exception.h"

#include <string>

namespace Engine
{

class ArgumentException : public Exception
{
public:
    ArgumentException(const std::string& message, const std::string& paramName = {}, std::exception_ptr inner = nullptr)
        : Exception(WithParam(message, paramName), std::move(inner)), _paramName(paramName), _bareMessage(message)
    {
    }

    const std::string& ParamName() const { return _paramName; }
    // The message without the parameter suffix.
    const std::string& BareMessage() const { return _bareMessage; }

protected:
    static std::string WithParam(const std::string& message, const std::string& paramName)
    {
        return paramName.empty() ? message : message + " (Parameter '" + paramName + "')";
    }

private:
    std::string _paramName;
    std::string _bareMessage;
};

} // namespace Engine
