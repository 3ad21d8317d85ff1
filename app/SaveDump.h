#pragma once
#include <string>

namespace app {

// The saved progress as JSON for --dump-save: the progress fields, the wallet, the characters and the
// sound switches, each as stored (a missing key is null, not its default).
std::string SaveDumpJson();

}  // namespace app
