#pragma once
// Raised by the Android bridge when a call cannot be made (no such class, method or field, a value of
// the wrong type) or when the Java side threw; the message names the class and member. Any thread.

#include <stdexcept>
#include <string>

namespace Platform
{

class AndroidException : public std::runtime_error
{
public:
    explicit AndroidException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Platform
