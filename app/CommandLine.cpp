/*
 * Turns the argument strings into Options in one pass from left to right. An option with a value
 * pulls in the next argument, checks it and stores it; the first bad argument ends the pass with a
 * message in the result. Rules about which options go together are tested after the pass, so their
 * order on the command line does not matter. The usage text is a separate literal that has to be
 * kept in step with the parser by hand.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app {

namespace {
// True only when the whole string is one number that fits T. from_chars stops at the first
// character it cannot use, so for "12x" p points at the x and the result is false. Leading spaces
// and a plus sign fail too. On failure out may already be changed (12 here), so read it only after
// true.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// Returns a copy of r, so the options read before the bad argument come along with the error.
ParseResult Fail(ParseResult& r, std::string message) {
    r.error = std::move(message);
    return r;
}
}  // namespace

// The defaults quoted here (540x960, ok, auto) repeat the initialisers in Options; change both
// together.
std::string UsageText() {
    return "usage: station-dash [options]\n"
           "  --help                 show this text\n"
           "  --version              show the version\n"
           "  --data-dir DIR         keep saved progress in DIR\n"
           "  --lang ja|en           display language (default: from LC_ALL / LC_MESSAGES / LANG)\n"
           "  --verbose              keep the game's log on\n"
           "  --seed N               seed of the game's random numbers\n"
           "  --scene NAME           start in scene NAME (default TitleScene; MainScene is a run)\n"
           "  --dump-save            print the saved progress as JSON and exit\n"
           "  --dump-route [--short] print the route map as JSON and exit\n"
           "  --headless             run without a window\n"
           "  --frames N             stop after N frames\n"
           "  --script FILE          play scripted input from FILE (see README)\n"
           "  --report               print a JSON summary of the run at the end\n"
           "  --autoplay             let a bot play the run with swipes\n"
           "  --kill-mode kill|none  whether obstacles harm the runner (default kill)\n"
           "  --window WxH           window size (default 540x960); headless, the screen of such a window\n"
           "  --fullscreen           start full screen (F11 toggles)\n"
           "  --screenshot FILE      write the window's image after the last frame as PNG\n"
           "  --fixed-step           window frames advance exactly 1/30 s (repeatable runs and screenshots)\n"
           "  --unpaced              window frames as fast as they go, with no frame cap\n"
           "  --remote-config URL    fetch the remote settings from URL (https://, file://, http://127.0.0.1)\n"
           "  --ads ok|nofill|offline  how the test ad networks behave (default ok)\n"
           "  --edge-smoothing auto|multisample|off  smoothing of the world's edges (default auto: 4x\n"
           "                         multisampling on a GPU, none on a software renderer)\n"
           "  --replay FILE          play a recorded run (in the data folder's replays/) back frame for frame\n";
}

// args must hold the options alone: the scan starts at index 0, so a program name in front would
// be refused as unknown. When an option is repeated, the last value wins.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even another option's name. Moving i on
        // keeps the loop from reading the value as an option, while a still refers to the option
        // itself. On false the error is already set, so callers just return r.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // The scan goes on, so a bad argument after --help still gives an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return r;
            if (v.empty()) return Fail(r, "--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--lang") {
            if (!value(v)) return r;
            if (v != "ja" && v != "en") return Fail(r, "--lang takes ja or en, not '" + v + "'");
            o.lang = v;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            unsigned long long n = 0;
            // With an unsigned type from_chars refuses a minus sign, so -1 is an error and not a
            // huge seed.
            if (!ParseNumber(v, n)) return Fail(r, "--seed takes a whole number, not '" + v + "'");
            o.seed = n;
        } else if (a == "--dump-save") {
            o.dumpSave = true;
        } else if (a == "--dump-route") {
            o.dumpRoute = true;
        } else if (a == "--short") {
            o.shortRoute = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            long n = 0;
            // 0 passes and still counts as given in the --report check below, which asks whether
            // the optional is set.
            if (!ParseNumber(v, n) || n < 0) return Fail(r, "--frames takes a count of frames, not '" + v + "'");
            o.frames = n;
        } else if (a == "--script") {
            if (!value(v)) return r;
            o.script = v;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--kill-mode") {
            if (!value(v)) return r;
            if (v != "kill" && v != "none") return Fail(r, "--kill-mode takes kill or none, not '" + v + "'");
            // Stays unset without the option; a recording stores that as null, not as kill.
            o.killMode = v;
        } else if (a == "--replay") {
            if (!value(v)) return r;
            if (v.empty()) return Fail(r, "--replay needs a recording");
            o.replay = v;
        } else if (a == "--scene") {
            if (!value(v)) return r;
            o.scene = v;
        } else if (a == "--window") {
            if (!value(v)) return r;
            auto x = v.find('x');
            int w = 0, h = 0;
            // The npos test comes first because the substr calls rely on a found x. 540x960 gives
            // 540 and 960; 540x960x2 leaves "960x2" as the height and fails. Both limits are
            // inclusive and match those ReadReplay puts on a recorded screen.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384)
                return Fail(r, "--window takes a size like 540x960, not '" + v + "'");
            o.windowWidth = w;
            o.windowHeight = h;
            o.windowGiven = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return r;
            o.screenshot = v;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--unpaced") {
            o.unpaced = true;
        } else if (a == "--remote-config") {
            if (!value(v)) return r;
            o.remoteConfig = v;
        } else if (a == "--ads") {
            if (!value(v)) return r;
            if (v != "ok" && v != "nofill" && v != "offline")
                return Fail(r, "--ads takes ok, nofill or offline, not '" + v + "'");
            o.ads = v;
        } else if (a == "--edge-smoothing") {
            if (!value(v)) return r;
            if (v != "auto" && v != "multisample" && v != "off")
                return Fail(r, "--edge-smoothing takes auto, multisample or off, not '" + v + "'");
            o.edgeSmoothing = v;
        } else {
            // Names are compared whole, so --seed=5 ends here, as does a bare word.
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Only the first clash is reported. --replay satisfies --report because the recording brings
    // its own frame count.
    if (o.shortRoute && !o.dumpRoute) r.error = "--short goes with --dump-route";
    else if (o.replay && (o.script || o.autoplay))
        r.error = "--replay plays the recorded input; it does not go with --script or --autoplay";
    else if (o.report && !o.headless && !o.frames && !o.replay) r.error = "--report needs --frames or --headless";
    return r;
}

}  // namespace app
