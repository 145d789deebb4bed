#pragma once

struct ifaddrs;

namespace engine {

// How the device can reach the internet, as phones report it.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

// Answers whether the device has a network; never sends anything.
class IReachability {
public:
    virtual ~IReachability() = default;
    virtual NetworkReachability Current() = 0;
};

// Looks at the network interfaces: one that is up and running, not loopback,
// with an IPv4 or IPv6 address that is not link-local, counts as a local network.
class InterfaceReachability final : public IReachability {
public:
    NetworkReachability Current() override;
    // The decision on a list as getifaddrs returns it.
    static NetworkReachability FromInterfaces(const ifaddrs* list);
};

// The process's reachability check; an InterfaceReachability until another is installed.
class Reachability {
public:
    // Returns the one installed before (nullptr for the default); nullptr restores the default.
    static IReachability* Install(IReachability* reachability);
    static IReachability& Current();
};

}  // namespace engine
