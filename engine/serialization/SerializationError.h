#pragma once
// Raised when a scene, template or asset file is malformed. The message names the file, the
// object, the component and the field, so authors can find the fault.

#include <stdexcept>
#include <string>

namespace Engine
{

class SerializationError : public std::runtime_error
{
public:
    explicit SerializationError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Engine
