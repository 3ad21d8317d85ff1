#pragma once
#include <functional>

namespace engine::net {

// Whether the device has any network connection, as the ad services' retries ask it.
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
const char* NetworkReachabilityName(NetworkReachability r);

class Reachability {
public:
    // The platform's answer: an interface other than loopback that is up and has an address counts as a
    // local-area connection. Cheap enough to ask once a second.
    static NetworkReachability Current();

    // Replaces the platform's answer (tests, `--ads offline`); null gives it back.
    using Provider = std::function<NetworkReachability()>;
    static void SetProvider(Provider provider);
    // Shorthand for a provider that always gives `r`.
    static void Force(NetworkReachability r);

    // What the machine's interfaces say, whatever the provider.
    static NetworkReachability FromInterfaces();
};

}  // namespace engine::net
