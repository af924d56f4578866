#pragma once
// The game server answered, but not with what the call expects: cut off, not JSON, or fields
// missing or of the wrong type. Any thread.

#include "engine/core/error/Exception.h"

namespace Platform
{

class InvalidServerAnswerException : public Engine::Exception
{
public:
    explicit InvalidServerAnswerException(const std::string& message, std::exception_ptr inner = nullptr)
        : Engine::Exception(message, std::move(inner))
    {
    }
};

} // namespace Platform
