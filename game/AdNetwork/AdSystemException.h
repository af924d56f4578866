#pragma once
// The error of the ad-network layer: its message is its own text followed by the text of the
// error it wraps, which it keeps as the cause, so one message carries every layer. Any thread.

#include "engine/core/error/Exception.h"

#include <string>

class AdSystemException : public Engine::Exception
{
public:
    explicit AdSystemException(const std::string& message, std::exception_ptr cause = nullptr)
        : Engine::Exception(message, std::move(cause))
    {
    }
};
