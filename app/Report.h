#pragma once
#include <string>

namespace app {

// The JSON summary of a run that --report prints: what a bot or a test needs to judge it.
std::string RunReport(long frames);

}  // namespace app
