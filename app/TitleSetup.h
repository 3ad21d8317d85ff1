#pragma once

namespace engine::desktop {
class Platform;
}

namespace app {

// Points the title's outside services at the program's: scripted taps on widgets by name, and, with a window,
// the share panel's picture of the last frame shown.
void InstallTitleServices();
// Null takes the capture away again (before the window closes).
void InstallScreenCapture(engine::desktop::Platform* platform);

}  // namespace app
