/*
 * Feeds hand-built interface lists to InterfaceReachability::FromInterfaces, so the results do not
 * depend on the machine's network, and then checks that Application answers from the installed
 * check. InterfaceList owns the nodes and their addresses; a test adds its entries first and calls
 * Head() last, since that call links them.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <deque>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Reachability.h"

using namespace engine;

namespace {

// A made-up interface list in the shape getifaddrs returns.
class InterfaceList {
public:
    InterfaceList& Add(const char* name, unsigned flags, const char* address) {
        ifaddrs entry{};
        entry.ifa_name = const_cast<char*>(name);
        entry.ifa_flags = flags;
        // Without an address ifa_addr stays null, as getifaddrs may also report it.
        if (address) {
            sockaddr_storage& storage = addresses_.emplace_back();
            if (inet_pton(AF_INET, address, &reinterpret_cast<sockaddr_in&>(storage).sin_addr) ==
                1) {
                storage.ss_family = AF_INET;
            } else {
                EXPECT_EQ(inet_pton(AF_INET6, address,
                                    &reinterpret_cast<sockaddr_in6&>(storage).sin6_addr),
                          1);
                storage.ss_family = AF_INET6;
            }
            entry.ifa_addr = reinterpret_cast<sockaddr*>(&storage);
        }
        entries_.push_back(entry);
        return *this;
    }
    const ifaddrs* Head() {
        // Linking waits until now because adding to the vector may move the nodes. The last one
        // keeps the null ifa_next it was created with. Writing i + 1 avoids size() - 1, which
        // would wrap around for an empty list.
        for (size_t i = 0; i + 1 < entries_.size(); ++i) entries_[i].ifa_next = &entries_[i + 1];
        return entries_.empty() ? nullptr : &entries_[0];
    }

private:
    // A deque, because growing it at the end leaves earlier elements in place, and the entries
    // point at them.
    std::deque<sockaddr_storage> addresses_;
    std::vector<ifaddrs> entries_;
};

constexpr unsigned UP = IFF_UP | IFF_RUNNING;
constexpr auto NONE = NetworkReachability::NotReachable;
constexpr auto LAN = NetworkReachability::ReachableViaLocalAreaNetwork;

}  // namespace

TEST(InterfaceReachability, CountsOnlyARunningNonLoopbackInterfaceWithARealAddress) {
    struct Case {
        const char* what;
        unsigned flags;
        const char* address;
        NetworkReachability expected;
    };
    const Case cases[] = {
        {"loopback", UP | IFF_LOOPBACK, "127.0.0.1", NONE},
        {"loopback v6", UP | IFF_LOOPBACK, "::1", NONE},
        {"no address", UP, nullptr, NONE},
        {"down", IFF_UP, "192.168.1.20", NONE},
        {"administratively down", IFF_RUNNING, "192.168.1.20", NONE},
        {"ipv4 link-local only", UP, "169.254.3.4", NONE},
        {"ipv6 link-local only", UP, "fe80::1", NONE},
        {"ipv4 network", UP, "192.168.1.20", LAN},
        {"ipv6 global", UP, "2001:db8::5", LAN},
    };
    for (const Case& c : cases) {
        InterfaceList list;
        // The loopback entry comes first in each case, so the check must look past it and must not
        // count it.
        list.Add("lo", UP | IFF_LOOPBACK, "127.0.0.1").Add("eth0", c.flags, c.address);
        EXPECT_EQ(InterfaceReachability::FromInterfaces(list.Head()), c.expected) << c.what;
    }
    EXPECT_EQ(InterfaceReachability::FromInterfaces(nullptr), NONE);
}

TEST(InterfaceReachability, AnyOneGoodInterfaceIsEnough) {
    InterfaceList list;
    list.Add("lo", UP | IFF_LOOPBACK, "127.0.0.1")
        .Add("eth0", IFF_UP, "10.0.0.2")
        .Add("wlan0", UP, "10.1.0.7");
    EXPECT_EQ(InterfaceReachability::FromInterfaces(list.Head()), LAN);
}

TEST(ReachabilityInstall, ApplicationAsksTheInstalledCheck) {
    struct Fixed : IReachability {
        NetworkReachability value = NONE;
        NetworkReachability Current() override { return value; }
    } fixed;
    IReachability* before = Reachability::Install(&fixed);
    EXPECT_FALSE(Application::InternetReachable());
    fixed.value = NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_TRUE(Application::InternetReachable());
    fixed.value = LAN;
    EXPECT_TRUE(Application::InternetReachable());
    EXPECT_EQ(Application::InternetReachability(), LAN);
    // Puts the earlier check back while fixed still exists, so no pointer to a dead local stays
    // installed.
    Reachability::Install(before);
    EXPECT_NE(&Reachability::Current(), &fixed);
}
