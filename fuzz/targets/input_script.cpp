// The bot script (--script FILE): parsed, then played into the input service for a few seconds of frames.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/input/InputAll.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

constexpr int kFrames = 100;  // 3.3 s at the headless frame rate

// Counting starts at 1, so an empty text has one line and "a\n" has two. The result is the highest
// line number the parser may report.
int LineCount(std::string_view text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = sdfuzz::AsText(data, size);
    std::vector<engine::InputScriptAction> actions;
    try {
        actions = engine::InputScript::Parse(text);
    } catch (const engine::InputScriptError& e) {
        // A refused script must point to a line that exists in the text, and its message must open
        // with that same number.
        SD_FUZZ_CHECK(e.line() >= 1 && e.line() <= LineCount(text));
        SD_FUZZ_CHECK(std::string_view(e.what()).starts_with("line " + std::to_string(e.line()) + ": "));
        return 0;
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto& a = actions[i];
        SD_FUZZ_CHECK(std::isfinite(a.time) && a.time >= 0);
        SD_FUZZ_CHECK(a.line >= 1 && a.line <= LineCount(text));
        if (i > 0) {
            const auto& before = actions[i - 1];
            // The order is strict: by time, then by line, so two actions from one line may not
            // share a time.
            SD_FUZZ_CHECK(before.time < a.time || (before.time == a.time && before.line < a.line));
        }
        if (a.kind == engine::InputScriptAction::Kind::Tap)
            SD_FUZZ_CHECK(std::isfinite(a.point.x) && std::isfinite(a.point.y));
        if (a.kind == engine::InputScriptAction::Kind::Key)
            SD_FUZZ_CHECK(engine::InputScript::FindVirtualButton(a.key) || engine::KeyFromName(a.key));
    }

    // The fuzzer runs many inputs in one process, so state left by the last one has to go first.
    engine::ProcessState::ResetAll();
    engine::Debug::enabled = false;
    {
        engine::Engine eng;
        engine::Input::Get();
        auto& scripted = engine::ScriptedInput::Get();
        scripted.Play(std::move(actions));
        // Stops early once the script is played out; the cap keeps an action set far in the future
        // from holding up the run.
        for (int f = 0; f < kFrames && !scripted.idle(); ++f) eng.Step(1.0 / 30);
    }
    return 0;
}
