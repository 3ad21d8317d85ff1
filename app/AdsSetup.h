#pragma once
#include "app/CommandLine.h"

namespace app {

// The last good remote answer, in the data folder.
inline constexpr const char* kRemoteConfigCacheFile = "remote-config.json";

// Before the first scene: the remote-settings fetch (the build setting's address or --remote-config,
// cached in the data folder), the simulated ad networks' behaviour (--ads), the device identifiers, and
// the persistent remote-settings and ad-controller objects.
void StartAdServices(const Options& options);

}  // namespace app
