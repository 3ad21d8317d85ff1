#pragma once
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class SwipeDirection { Left, Right, Up, Down };

// One line of an input script: `<seconds since the script started> <action>`.
struct InputScriptAction {
    enum class Kind { Swipe, Tap, Key, Background, TapOn };
    double time = 0;
    Kind kind = Kind::Tap;
    SwipeDirection direction = SwipeDirection::Left;  // Swipe
    Vec2 point{};                                     // Tap, in reference-canvas pixels (origin bottom-left)
    std::string key;                                  // Key: a virtual button ("Pause") or a key name ("Escape")
    std::string target;                               // TapOn: the scene-object name of a widget
    int line = 0;
};

// A line that cannot be read. what() reads "line N: ...".
class InputScriptError : public std::runtime_error {
public:
    InputScriptError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

// The bot and test script format, one action per line:
//
//   # comment (anywhere on a line)
//   0.5  swipe left|right|up|down   a finger drag of 200 reference-canvas pixels over three frames
//   1.0  tap X Y                    a tap at reference-canvas pixels X, Y (origin bottom-left, y up)
//   1.5  tap-on NAME                a tap at the centre of the active widget named NAME
//   2    key NAME                   press, then release next frame; NAME is a virtual button
//                                   (Pause, MainAction, Left, Right, Up, Down) or a key (Escape, Space, A, ...)
//   3    background                 the application goes to the background (a phone's home button)
//
// Actions are returned in time order (lines with equal times keep their order).
class InputScript {
public:
    // Throws InputScriptError for the first malformed line.
    static std::vector<InputScriptAction> Parse(std::string_view text);
    // Throws InputScriptError (line 0, its text naming the file) when the file cannot be read, is not a
    // regular file or is larger than kMaxScriptBytes.
    static std::vector<InputScriptAction> Load(const std::filesystem::path& path);

    // Hours of scripted play are a few hundred kilobytes.
    static constexpr std::size_t kMaxScriptBytes = 16u << 20;

    static constexpr float kSwipeLength = 200;  // reference-canvas pixels
    static constexpr int kSwipeFrames = 3;
    static constexpr const char* kVirtualButtons[] = {"Pause", "MainAction", "Left", "Right", "Up", "Down"};
    // The virtual button spelled `name` (any case), or nullptr.
    static const char* FindVirtualButton(std::string_view name);
};

}  // namespace engine
