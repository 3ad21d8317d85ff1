#include "engine/core/ProcessState.h"

#include <string>
#include <utility>
#include <vector>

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
