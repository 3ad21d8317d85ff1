#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace engine::ads {

// The identifiers the ad services ask the platform for. Both are random, made on this device the first
// time they are asked for and kept in the data folder; neither is read from the hardware.
//   - the advertising identifier (a version-4 UUID), handed out with its tracking flag;
//   - the device's unique identifier (32 hex digits), what the test-device hash is made from.
// Until Open is called they live for the process only.
class DeviceIdentity {
public:
    static constexpr const char* kFileName = "device-ids.json";

    static void Open(const std::filesystem::path& folder);
    static void OpenDefault();  // the application's data folder
    static void Close();
    static std::filesystem::path OpenFile();

    static std::string AdvertisingIdentifier();
    static std::string DeviceUniqueIdentifier();
    static bool trackingEnabled;

    // Answers at the start of the next frame (identifier, tracking enabled, error text). False when no
    // engine runs to answer on.
    using AdvertisingIdCallback = std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;
    static bool RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback);

    static void Reset();
};

}  // namespace engine::ads
