#pragma once
// Base of the exceptions that carry a causing exception and print a full text form: type name,
// message and the chain of inner exceptions, the way a failure is written into log lines and
// the messages that wrap it. FullText works on any exception; for std exceptions it prints the
// type and what(). Any thread.

#include <exception>
#include <stdexcept>
#include <string>

namespace Engine
{

class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string& message, std::exception_ptr inner = nullptr)
        : std::runtime_error(message), _inner(std::move(inner))
    {
    }

    std::string Message() const { return what(); }
    // The exception this one wraps, or null.
    const std::exception_ptr& InnerException() const { return _inner; }

    // "Namespace::Type: message ---> Inner::Type: inner message" for the whole chain.
    static std::string FullText(const std::exception& error);
    static std::string FullText(const std::exception_ptr& error);
    // what() of the exception held, or an empty text for null; "Unknown exception" for non-std ones.
    static std::string MessageOf(const std::exception_ptr& error);

private:
    std::exception_ptr _inner;
};

} // namespace Engine
