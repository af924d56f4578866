#pragma once
// Thrown when an object is used after Dispose, e.g. reading the token of a disposed
// cancellation source. Any thread.

#include <stdexcept>
#include <string>

namespace Engine
{

class ObjectDisposedException : public std::logic_error
{
public:
    explicit ObjectDisposedException(const std::string& objectName)
        : std::logic_error("Cannot access a disposed object. Object name: '" + objectName + "'."),
          _objectName(objectName)
    {
    }
    const std::string& ObjectName() const { return _objectName; }

private:
    std::string _objectName;
};

} // namespace Engine
