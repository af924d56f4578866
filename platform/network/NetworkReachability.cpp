/*
 * Takes a snapshot of the OS's interface list, reduces it to flags and tests those; AnyUsable
 * makes no OS call, so it can judge made-up interfaces too.
 */
#include "platform/network/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <vector>

namespace Platform
{

bool NetworkReachability::AnyUsable(std::span<const Interface> interfaces)
{
    for (const Interface& item : interfaces)
        if ((item.Flags & IFF_UP) != 0 && (item.Flags & IFF_RUNNING) != 0 && (item.Flags & IFF_LOOPBACK) == 0)
            return true;
    return false;
}

bool NetworkReachability::IsReachable()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    // Only flags are copied, so the list can be freed before the test.
    std::vector<Interface> interfaces;
    for (const ifaddrs* item = list; item != nullptr; item = item->ifa_next)
        interfaces.push_back({item->ifa_flags});
    ::freeifaddrs(list);
    return AnyUsable(interfaces);
}

} // namespace Platform
