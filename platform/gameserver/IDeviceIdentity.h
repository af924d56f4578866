#pragma once
// The device's unique identifier, read fresh at each use. Main thread only.

#include <string>

namespace Platform
{

class IDeviceIdentity
{
public:
    virtual ~IDeviceIdentity() = default;
    virtual std::string UniqueIdentifier() const = 0;
};

} // namespace Platform
