/*
 * Runs the usable-interface rule on made-up flag lists, so the verdicts don't depend on the
 * machine, then calls the real query once and ignores its answer.
 */
#include "platform/network/NetworkReachability.h"

#include <gtest/gtest.h>

#include <net/if.h>

#include <vector>

using Platform::NetworkReachability;

TEST(NetworkReachabilityTest, OnlyAnInterfaceUpAndRunningBesideLoopbackCounts)
{
    using Interface = NetworkReachability::Interface;
    struct Case
    {
        const char* Name;
        std::vector<Interface> Interfaces;
        bool Reachable;
    };
    // The unplugged case has IFF_UP without IFF_RUNNING and the switched off case the reverse, so
    // one flag alone is not enough.
    const Case cases[] = {
        {"none", {}, false},
        {"loopback only", {{IFF_UP | IFF_RUNNING | IFF_LOOPBACK}}, false},
        {"cable unplugged", {{IFF_UP | IFF_RUNNING | IFF_LOOPBACK}, {IFF_UP}}, false},
        {"switched off", {{IFF_RUNNING}}, false},
        {"wired", {{IFF_UP | IFF_RUNNING | IFF_LOOPBACK}, {IFF_UP | IFF_RUNNING | IFF_BROADCAST}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetworkReachability::AnyUsable(c.Interfaces), c.Reachable) << c.Name;
    NetworkReachability::IsReachable(); // asks the OS without failing, whatever this machine has
}
