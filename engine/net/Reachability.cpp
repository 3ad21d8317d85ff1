/*
 * Tells whether the device is connected, from a replaceable provider or, when none is set, from
 * the system's interface list. The provider is one static without a lock, shared by the whole
 * process, and a hook registered with ProcessState clears it.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/core/ProcessState.h"

namespace engine::net {

namespace {
// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
Reachability::Provider& CurrentProvider() {
    static Reachability::Provider provider;
    return provider;
}
const bool registered = ProcessState::Register("Reachability", [] { CurrentProvider() = nullptr; });
}  // namespace

const char* NetworkReachabilityName(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enum, such as one cast from 7.
    return "NotReachable";
}

NetworkReachability Reachability::Current() {
    if (auto& p = CurrentProvider()) return p();
    return FromInterfaces();
}

void Reachability::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

void Reachability::Force(NetworkReachability r) {
    SetProvider([r] { return r; });
}

NetworkReachability Reachability::FromInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so this test must come before
        // sa_family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        const int family = a->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    // A cellular interface counts as local-area too; the carrier value is never returned from
    // here.
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace engine::net
