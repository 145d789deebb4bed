/*
 * Judges from the machine's own interface list whether a network is there, without sending
 * traffic. InterfaceReachability::Current fetches the list and hands it to FromInterfaces, which
 * filters entries by flags, then by address, and stops at the first usable one.
 * Reachability::Current answers with the installed checker, or a built-in one when none is set.
 */
#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace engine {

namespace {

bool UsableAddress(const sockaddr* address) {
    if (!address)
        return false;
    if (address->sa_family == AF_INET) {
        auto* in = reinterpret_cast<const sockaddr_in*>(address);
        uint32_t ip = ntohl(in->sin_addr.s_addr);
        bool linkLocal = (ip & 0xffff0000u) == 0xa9fe0000u;  // 169.254/16: no DHCP answer
        return ip != 0 && !linkLocal;
    }
    if (address->sa_family == AF_INET6) {
        auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        const uint8_t* b = in6->sin6_addr.s6_addr;
        bool linkLocal =
            b[0] == 0xfe && (b[1] & 0xc0) == 0x80;  // fe80::/10, present on every up link
        return !IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr) &&
               !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) && !linkLocal;
    }
    return false;  // link-layer entries and the like
}

}  // namespace

NetworkReachability InterfaceReachability::FromInterfaces(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK))
            continue;
        // An interface has one entry per address, so a rejected entry does not rule it out.
        if (UsableAddress(i->ifa_addr))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability InterfaceReachability::Current() {
    ifaddrs* list = nullptr;
    // On failure there is no list to free.
    if (getifaddrs(&list) != 0)
        return NetworkReachability::NotReachable;
    NetworkReachability result = FromInterfaces(list);
    freeifaddrs(list);
    return result;
}

namespace {
// Not owned: an installed object must outlive its use here.
IReachability* installed = nullptr;
}  // namespace

IReachability* Reachability::Install(IReachability* reachability) {
    IReachability* old = installed;
    installed = reachability;
    return old;
}

IReachability& Reachability::Current() {
    if (installed)
        return *installed;
    static InterfaceReachability system;
    return system;
}

}  // namespace engine
