#pragma once
// Thrown when an operation stops because its cancellation token was cancelled. A task whose
// body ends with this (or a derived) exception ends cancelled rather than faulted.
// Any thread.

#include <stdexcept>
#include <string>

namespace Engine
{

class OperationCanceledException : public std::runtime_error
{
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Engine
