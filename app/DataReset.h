#pragma once
#include <filesystem>

namespace app {

// The driver's compiled shader programs, kept between starts (a cache: deleting it costs one slower start).
inline constexpr const char* kProgramCacheFolder = "gl-programs";

// The debug panel's DELETE ALL DATA for the data folder `folder`: the saved progress with its journal and
// every copy the store moved aside (the ranking lives in it too), the cached remote settings, the consent
// answer, the device identifiers, the replays and the program cache. The store is open again afterwards,
// empty; what this session records is not written, since its copy of the old progress would bring the data
// back.
void DeleteAllData(const std::filesystem::path& folder);

// Points the title's DELETE ALL DATA at the folder the program uses.
void ConnectDataReset(const std::filesystem::path& folder);

}  // namespace app
