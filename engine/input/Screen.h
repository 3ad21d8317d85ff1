#pragma once
#include "engine/core/Math.h"

namespace engine {

// The size of the drawing surface in pixels. Headless it is a portrait phone's 1080 x 1920; the desktop
// platform writes the window's size here whenever it changes.
class Screen {
public:
    static int width;
    static int height;
    static float dpi;

    static void SetResolution(int w, int h) {
        width = w;
        height = h;
    }
    static void Reset();

    // The scale from the UI's reference canvas to the screen ("scale with screen size"): match 0 fits the
    // width, 1 the height, values between blend the two logarithmically.
    static float ReferenceScaleFactor(Vec2 referenceResolution = kReferenceResolution, float matchWidthOrHeight = 0);
    // Reference-canvas pixels <-> screen pixels for the default reference (both with the origin bottom-left).
    static Vec2 ReferenceToScreen(Vec2 canvasPoint) { return canvasPoint * ReferenceScaleFactor(); }
    static Vec2 ScreenToReference(Vec2 screenPoint) { return screenPoint / ReferenceScaleFactor(); }

    static constexpr Vec2 kReferenceResolution{1080, 1920};
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
};

}  // namespace engine
