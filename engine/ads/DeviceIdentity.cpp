/*
 * Supplies two random identifiers from one process-wide state, backed by a small JSON file once a
 * folder is opened. Opening and closing only replace that state; the file is first touched when an
 * identifier is asked for. Both getters pass through Ensure, which loads what is valid, generates
 * the rest and writes the result back.
 */
#include "engine/ads/DeviceIdentity.h"

#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/ProcessState.h"
#include "engine/crypto/RandomBytes.h"
#include "engine/net/DataFile.h"

namespace engine::ads {

// Kept apart from the identifiers' state, so Open and Close do not change it; Reset does.
bool DeviceIdentity::trackingEnabled = true;

namespace {
struct Ids {
    std::filesystem::path file;  // empty: process only
    std::string advertising;
    std::string device;
    bool read = false;
};
// A local static is built on first use, so code running during static initialisation can already
// call this.
Ids& State() {
    static Ids ids;
    return ids;
}
// The variable exists only so that its initialiser registers Reset with ProcessState.
const bool registered = ProcessState::Register("DeviceIdentity", &DeviceIdentity::Reset);

std::string Hex(const Bytes& b) {
    std::string out;
    // Two digits and the terminator. The zero padding in the format keeps every byte two digits
    // wide, so 0x0a gives "0a" and the fixed offsets in NewUuid hold.
    char buf[3];
    for (auto byte : b) {
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(byte));
        out += buf;
    }
    return out;
}

std::string NewUuid() {
    Bytes b = RandomBytes(16);
    // Keeps the low four bits and forces the high ones: 0xb7 becomes 0x47, so the third group
    // starts with 4.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);  // variant 1
    const std::string h = Hex(b);
    // Cuts 32 digits into groups of 8, 4, 4, 4 and 12, which puts dashes at 8, 13, 18 and 23,
    // where IsHex expects them.
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

bool IsHex(const std::string& s, size_t length, bool dashes) {
    if (s.size() != length) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool dash = dashes && (i == 8 || i == 13 || i == 18 || i == 23);
        // The cast matters because isxdigit is undefined for negative char values, which a damaged
        // file can contain.
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

// Reads the file once; makes and writes whatever it lacks.
void Ensure() {
    Ids& s = State();
    if (s.read) return;
    // Set before the read, so a missing or refused file is not tried again and the generated
    // identifiers stay the same until the state is replaced.
    s.read = true;
    std::string refused;
    if (!s.file.empty())
        if (auto text = net::ReadSmallFile(s.file, 4096, &refused)) {
            // With exceptions turned off, malformed text gives a discarded value, which fails the
            // is_object test below.
            auto doc = nlohmann::json::parse(*text, nullptr, false);
            if (doc.is_object()) {
                // Each identifier is judged alone: a 35-character advertisingId is replaced while
                // a valid deviceId beside it is kept.
                if (auto a = doc.find("advertisingId"); a != doc.end() && a->is_string() && IsHex(a->get<std::string>(), 36, true))
                    s.advertising = a->get<std::string>();
                if (auto d = doc.find("deviceId"); d != doc.end() && d->is_string() && IsHex(d->get<std::string>(), 32, false))
                    s.device = d->get<std::string>();
            }
        }
    if (!refused.empty()) WarnRefusedFile("stored device identifiers", refused);
    const bool missing = s.advertising.empty() || s.device.empty();
    if (s.advertising.empty()) s.advertising = NewUuid();
    if (s.device.empty()) s.device = Hex(RandomBytes(16));
    // Both values are filled in by now, so the file is written whole even when only one was
    // missing.
    if (missing && !s.file.empty()) {
        nlohmann::json doc = {{"advertisingId", s.advertising}, {"deviceId", s.device}};
        std::string why;
        if (!net::WriteFileAtomically(s.file, doc.dump(2) + "\n", &why))
            Debug::LogWarning("Device identifiers are kept for this run only: " + why);
    }
}
}  // namespace

// Drops the identifiers in memory, so the next getter reads from the new folder.
void DeviceIdentity::Open(const std::filesystem::path& folder) {
    Ids& s = State();
    s = Ids{};
    s.file = folder / kFileName;
}

void DeviceIdentity::OpenDefault() { Open(Application::dataPath()); }

void DeviceIdentity::Close() { State() = Ids{}; }

std::filesystem::path DeviceIdentity::OpenFile() { return State().file; }

std::string DeviceIdentity::AdvertisingIdentifier() {
    Ensure();
    return State().advertising;
}

std::string DeviceIdentity::DeviceUniqueIdentifier() {
    Ensure();
    return State().device;
}

bool DeviceIdentity::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
    if (!callback || !Engine::HasCurrent()) return false;
    // The identifier and the flag are captured now, so a change before the next frame does not
    // alter the answer. This call may itself read and write the file.
    std::string id = AdvertisingIdentifier();
    const bool tracking = trackingEnabled;
    Engine::Current().Post([callback = std::move(callback), id = std::move(id), tracking] { callback(id, tracking, ""); });
    return true;
}

// The file on disk stays, but its path is forgotten, so later identifiers last for the process
// only until Open is called again.
void DeviceIdentity::Reset() {
    State() = Ids{};
    trackingEnabled = true;
}

}  // namespace engine::ads
