#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/audio/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/desktop/Platform.h"
#include "engine/input/Screen.h"

namespace desktoptest {

// An 8-bit colour read back from the screen, as 0..1 floats.
struct Rgb {
    float r = 0, g = 0, b = 0;
    float max() const { return std::max({r, g, b}); }
    float min() const { return std::min({r, g, b}); }
    float luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float DistanceTo(Rgb o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The mean colour of a 3x3 patch around a screen point (pixels from the bottom-left, as cameras give them).
inline Rgb ColorAt(const engine::desktop::RgbaImage& img, float sx, float sy) {
    const int cx = static_cast<int>(std::lround(sx)), cy = img.height - 1 - static_cast<int>(std::lround(sy));
    Rgb sum;
    int n = 0;
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const uint8_t* p = img.At(x, y);
            sum.r += p[0] / 255.0f;
            sum.g += p[1] / 255.0f;
            sum.b += p[2] / 255.0f;
            ++n;
        }
    if (n) {
        sum.r /= static_cast<float>(n);
        sum.g /= static_cast<float>(n);
        sum.b /= static_cast<float>(n);
    }
    return sum;
}

// One window for the whole program: every test makes its own world and draws it there. Tests skip when
// no display can be opened (no X server, no GL driver).
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (platform_) return;
        platform_ = new engine::desktop::Platform();
        engine::desktop::PlatformOptions o;
        o.paced = false;                 // as fast as the machine goes
        o.fixedFrameSeconds = 1.0 / 30;  // and the same frame time every run
        o.openLinks = false;
        o.fitToDisplay = false;
        // The pictures these tests look at are multisampled, whatever renderer the display has.
        o.edgeSmoothing = engine::desktop::EdgeSmoothing::Multisample;
        if (!platform_->Open(o)) openError_ = platform_->error();
    }
    static void TearDownTestSuite() {
        delete platform_;
        platform_ = nullptr;
    }

    void SetUp() override {
        engine::ProcessState::ResetAll();
        if (!platform_ || !platform_->isOpen())
            GTEST_SKIP() << "no display for a window (" << openError_ << "); set DISPLAY or run under Xvfb";
        // The open window owns the screen's size, which the reset above put back to the phone's.
        auto& window = platform_->window();
        engine::Screen::SetResolution(window.drawableWidth(), window.drawableHeight());
        engine::Screen::dpi = window.dpi() * window.pixelRatioY();
        engine::Application::ClearQuitRequest();
        engine::Resources::SetRoot(std::filesystem::path(SD_BINARY_DIR) / "assets");
        dir_ =
            std::filesystem::temp_directory_path() / ("sd_desktop_window_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    engine::desktop::Platform& platform() { return *platform_; }

    // Runs `frames` frames of `eng` and gives the picture of the last one.
    engine::desktop::RgbaImage Frames(engine::Engine& eng, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (i == frames - 1) platform_->CaptureNextFrame();
            platform_->RunFrame(eng);
        }
        engine::desktop::RgbaImage img;
        EXPECT_TRUE(platform_->Capture(img));
        return img;
    }

    std::filesystem::path dir_;

private:
    static inline engine::desktop::Platform* platform_ = nullptr;
    static inline std::string openError_;
};

}  // namespace desktoptest
