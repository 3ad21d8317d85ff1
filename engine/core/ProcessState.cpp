#include "engine/core/ProcessState.h"

#include <string>
#include <utility>
#include <vector>

// A class registers its reset at namespace scope in the .cpp that defines its state (a class template,
// which has no .cpp, on first use). The engine and the game are static libraries, and a static library
// leaves out object files nothing refers to, so a registration is linked exactly when its class is used by
// the program or test, which is when its state can be dirty. State defined inline in a header does not
// pull its .cpp in: define it in the .cpp beside the registration.

namespace engine {
namespace {

std::vector<std::pair<std::string, ProcessState::ResetFunction>>& Resets() {
    static std::vector<std::pair<std::string, ProcessState::ResetFunction>> resets;
    return resets;
}

}  // namespace

bool ProcessState::Register(std::string_view name, ResetFunction reset) {
    for (auto& [existing, fn] : Resets()) {
        if (existing == name) {
            fn = reset;
            return true;
        }
    }
    Resets().emplace_back(std::string(name), reset);
    return true;
}

void ProcessState::ResetAll() {
    // A reset may register another class (first use of a registry): walk by index.
    for (size_t i = 0; i < Resets().size(); ++i) {
        if (Resets()[i].second) Resets()[i].second();
    }
}

bool ProcessState::IsRegistered(std::string_view name) {
    for (const auto& entry : Resets()) {
        if (entry.first == name) return true;
    }
    return false;
}

}  // namespace engine
