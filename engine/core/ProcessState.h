#pragma once
#include <string_view>

namespace engine {

// Class-wide state that lives for the whole process (registries, static signals, counters) registers a
// reset here, next to its definition, so one call puts every such class back to how the process began.
// Tests call ResetAll() at the start of every case; a class added later cannot leak state between tests
// as long as it registers its own reset:
//
//     namespace { const bool registered = engine::ProcessState::Register("CoinManager", &CoinManager::ResetClassState); }
class ProcessState {
public:
    using ResetFunction = void (*)();

    // Returns true so it can initialise a namespace-scope constant. A second registration under the
    // same name replaces the first.
    static bool Register(std::string_view name, ResetFunction reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
    static bool IsRegistered(std::string_view name);
};

}  // namespace engine
