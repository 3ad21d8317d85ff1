#pragma once

namespace engine {

// Frames per second that sound is mixed at. The build generates every clip at this rate too, so a clip is
// neither converted when it loads nor resampled when it plays at pitch 1.
inline constexpr int kMixRate = 44100;

}  // namespace engine
