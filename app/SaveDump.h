#pragma once
#include <string>

namespace app {

// The saved progress as JSON for --dump-save: the progress keys, the wallet, the characters and the sound
// switches, each as stored in the preference store as loaded now (a missing key is null, not its default).
std::string SaveDumpJson();

}  // namespace app
