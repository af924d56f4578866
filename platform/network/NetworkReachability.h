#pragma once
// Whether this desktop has a way onto a network: some interface other than loopback is up and
// running (as the phone's reachability flag, it sends nothing and knows nothing of the internet
// beyond the first hop). Stateless; any thread.

#include <cstdint>
#include <span>

namespace Platform
{

class NetworkReachability
{
public:
    // One interface as the OS lists it: its IFF_* flags.
    struct Interface
    {
        uint32_t Flags = 0;
    };

    // Asks the OS for its interfaces now; false when it cannot list them.
    static bool IsReachable();
    // True when one of the interfaces is up and running and is not loopback.
    static bool AnyUsable(std::span<const Interface> interfaces);
};

} // namespace Platform
