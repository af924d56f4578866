#pragma once
// The desktop's stand-in for a device id: the MD5 of the machine id (/etc/machine-id, else the
// host name), so the id is stable per machine and does not show the machine id itself.

#include "platform/gameserver/IDeviceIdentity.h"

namespace Platform
{

class DesktopDeviceIdentity final : public IDeviceIdentity
{
public:
    std::string UniqueIdentifier() const override;
};

} // namespace Platform
