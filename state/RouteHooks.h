#pragma once
#include <cstdint>

namespace MyGame {

// What the progress needs of the line, which is built on the route's floor above it: the number of the
// line's last station (stored station numbers are kept on the line) and the building of the station table and
// route map that the start-up sequence asks for. The route's station table sets them as it is linked in.
struct RouteHooks {
    static inline std::int32_t (*lastStation)() = nullptr;
    static inline void (*build)() = nullptr;
};

}  // namespace MyGame
