// The player's stored consent answer (consent.json in the data folder), as the desktop's consent form reads
// it at start.
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/desktop/ads/DesktopAds.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::ads::ConsentStatus;
    const auto& dir = sdfuzz::ScratchFolder::Get().Fresh();
    engine::Application::SetDataPath(dir);
    const auto file = dir / engine::desktop::DesktopConsentBackend::kFileName;
    sdfuzz::ScratchFolder::WriteFile(file, data, size);

    engine::Engine eng;  // the form ticks on the frame (its first half second takes no taps)
    engine::desktop::DesktopConsentBackend backend;
    const ConsentStatus stored = backend.StoredStatus();
    SD_FUZZ_CHECK(stored == ConsentStatus::Unknown || stored == ConsentStatus::Obtained ||
                  stored == ConsentStatus::Required);
    // No stored answer asks again with the form; a stored one is kept and asks nothing.
    bool done = false;
    backend.RequestInfoUpdate({}, [&](std::optional<engine::ads::ConsentError> error) { done = !error; });
    SD_FUZZ_CHECK(done);
    if (stored == ConsentStatus::Unknown) {
        SD_FUZZ_CHECK(backend.Status() == ConsentStatus::Required && backend.IsFormAvailable());
    } else {
        SD_FUZZ_CHECK(backend.Status() == stored && !backend.IsFormAvailable());
    }
    // Reading changes nothing the player stored.
    SD_FUZZ_CHECK(sdfuzz::ScratchFolder::ReadFile(file) == std::vector<std::uint8_t>(data, data + size));
    return 0;
}
