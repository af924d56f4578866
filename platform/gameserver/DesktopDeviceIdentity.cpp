/*
 * Hashes a fixed prefix with the machine id or, when that is empty, the host name.
 */
#include "platform/gameserver/DesktopDeviceIdentity.h"

#include "engine/core/string/Md5.h"

#include <fstream>
#include <unistd.h>

namespace Platform
{

std::string DesktopDeviceIdentity::UniqueIdentifier() const
{
    std::string machine;
    std::ifstream file("/etc/machine-id");
    std::getline(file, machine);
    if (machine.empty())
    {
        // One byte is held back, so a cut-off name still ends in zero.
        char host[256] = {};
        if (::gethostname(host, sizeof(host) - 1) == 0)
            machine = host;
    }
    return Engine::Md5::HexOf("birdtown-device:" + machine).value_or(machine);
}

} // namespace Platform
