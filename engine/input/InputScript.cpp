/*
 * Turns the text of an input script into a list of actions sorted by time. Load reads a file of
 * limited size and hands its bytes to Parse, which goes through the text line by line: it cuts the
 * comment, splits the rest into tokens and checks them against what the action takes. The first
 * bad line throws InputScriptError, so a caller gets the whole script or nothing.
 */
#include "engine/input/InputScript.h"
#include "engine/core/Portable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/RegularFile.h"
#include "engine/input/Key.h"

namespace engine {

namespace {

// The size test must come first: std::equal reads as many characters of b as a has. The casts
// matter because std::tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The tokens are views into the line, so they last only as long as the text behind it.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Trailing spaces leave start at the end of the line; this test keeps them from adding an
        // empty token.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole token has to be a number: "1.5s" fails because parsing stops before the s.
bool ParseNumber(std::string_view s, double& out) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    auto [p, ec] = portable::FromChars(first, last, out);
    // A double can also be infinite or NaN, which no time or coordinate may be.
    return ec == std::errc{} && p == last && std::isfinite(out);
}

}  // namespace

// A line of 0 means the error belongs to no single line, and the message then gets no "line N"
// prefix.
InputScriptError::InputScriptError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message), line_(line) {}

// Returns the table's own spelling, so "pause" gives "Pause". The pointer is to a string literal
// and never needs freeing.
const char* InputScript::FindVirtualButton(std::string_view name) {
    for (const char* b : kVirtualButtons)
        if (SameIgnoringCase(b, name)) return b;
    return nullptr;
}

std::vector<InputScriptAction> InputScript::Parse(std::string_view text) {
    std::vector<InputScriptAction> actions;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Moved on before the line is looked at, so that the continue for blank lines still
        // advances.
        pos = end + 1;
        // Blank and comment lines count too, which keeps the numbers equal to those in a text
        // editor.
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto tok = Tokens(line);
        if (tok.empty()) {
            if (end == text.size()) break;
            continue;
        }

        InputScriptAction a;
        a.line = lineNo;
        if (!ParseNumber(tok[0], a.time) || a.time < 0)
            throw InputScriptError(lineNo, "'" + std::string(tok[0]) + "' is not a time in seconds (0 or more)");
        if (tok.size() < 2)
            throw InputScriptError(lineNo, "an action must follow the time (swipe, tap, tap-on, key or background)");
        auto action = tok[1];
        // The number of tokens the action takes, time and action name included. It is also the
        // index of the first surplus one: in "1 tap 5 6 7" want is 4 and tok[4] is the "7"
        // reported below.
        size_t want = 0;
        if (action == "swipe") {
            want = 3;
            if (tok.size() < 3) throw InputScriptError(lineNo, "swipe needs a direction: left, right, up or down");
            a.kind = InputScriptAction::Kind::Swipe;
            if (tok[2] == "left")
                a.direction = SwipeDirection::Left;
            else if (tok[2] == "right")
                a.direction = SwipeDirection::Right;
            else if (tok[2] == "up")
                a.direction = SwipeDirection::Up;
            else if (tok[2] == "down")
                a.direction = SwipeDirection::Down;
            else
                throw InputScriptError(
                    lineNo, "unknown swipe direction '" + std::string(tok[2]) + "' (left, right, up or down)");
        } else if (action == "tap") {
            want = 4;
            if (tok.size() < 4) throw InputScriptError(lineNo, "tap needs two coordinates: tap X Y");
            a.kind = InputScriptAction::Kind::Tap;
            double x = 0, y = 0;
            if (!ParseNumber(tok[2], x) || !ParseNumber(tok[3], y))
                throw InputScriptError(lineNo, "tap coordinates must be numbers: tap X Y");
            // The point is kept in floats: a coordinate beyond their range would become infinite.
            constexpr double kFloatMax = std::numeric_limits<float>::max();
            if (std::fabs(x) > kFloatMax || std::fabs(y) > kFloatMax)
                throw InputScriptError(lineNo, "tap coordinates are out of range: tap X Y");
            a.point = {static_cast<float>(x), static_cast<float>(y)};
        } else if (action == "tap-on") {
            want = 3;
            if (tok.size() < 3) throw InputScriptError(lineNo, "tap-on needs a widget name: tap-on StartButton");
            a.kind = InputScriptAction::Kind::TapOn;
            // Copied, because the token points into text that may be gone once the caller uses the
            // action.
            a.target = std::string(tok[2]);
        } else if (action == "key") {
            want = 3;
            if (tok.size() < 3) throw InputScriptError(lineNo, "key needs a name: key Pause");
            a.kind = InputScriptAction::Kind::Key;
            // Virtual buttons are tried before keys, so a name known to both means the button.
            if (const char* button = FindVirtualButton(tok[2]))
                a.key = button;
            else if (KeyFromName(tok[2]))
                a.key = std::string(KeyName(*KeyFromName(tok[2])));
            else
                throw InputScriptError(lineNo, "unknown key '" + std::string(tok[2]) +
                                                   "' (Pause, MainAction, Left, Right, Up, Down or a key name)");
        } else if (action == "background") {
            want = 2;
            a.kind = InputScriptAction::Kind::Background;
        } else {
            throw InputScriptError(lineNo,
                                   "unknown action '" + std::string(action) + "' (swipe, tap, tap-on, key or background)");
        }
        if (tok.size() > want) throw InputScriptError(lineNo, "unexpected '" + std::string(tok[want]) + "'");
        actions.push_back(std::move(a));
        if (end == text.size()) break;
    }
    // ScriptedInput::Poll stops at the first action that isn't due, so the list has to be in time
    // order. Being stable, the sort keeps lines of equal time as written.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const InputScriptAction& x, const InputScriptAction& y) { return x.time < y.time; });
    return actions;
}

std::vector<InputScriptAction> InputScript::Load(const std::filesystem::path& path) {
    RegularFileRead read = ReadRegularFile(path, kMaxScriptBytes);
    if (!read) throw InputScriptError(0, read.why);
    return Parse(read.bytes);
}

}  // namespace engine
