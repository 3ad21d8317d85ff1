// The program's command line: the input is its arguments, separated by NUL bytes. An argument "@NAME=..."
// sets NAME for this input, for the environment the program reads: HOME and XDG_DATA_HOME (the data folder),
// LC_ALL, LC_MESSAGES and LANG (the language).
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "engine/core/Application.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Puts the variables back as they were when the process began.
class Environment {
public:
    Environment() {
        for (auto& v : vars_) {
            if (const char* s = std::getenv(v.name)) v.original = s;
        }
    }
    void Set(std::string_view name, const std::string& value) {
        for (auto& v : vars_)
            if (name == v.name) ::setenv(v.name, value.c_str(), 1);
    }
    void Restore() {
        for (auto& v : vars_) {
            if (v.original) ::setenv(v.name, v.original->c_str(), 1);
            else ::unsetenv(v.name);
        }
    }

private:
    struct Var {
        const char* name;
        std::optional<std::string> original;
    };
    Var vars_[5] = {{"HOME", {}}, {"XDG_DATA_HOME", {}}, {"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Environment environment;
    std::vector<std::string> args;
    for (auto piece : sdfuzz::Split(sdfuzz::AsText(data, size), '\0')) {
        // The environment can hold neither NUL nor, in a name, "="; setenv takes the value to its first NUL.
        if (piece.starts_with('@')) {
            const auto eq = piece.find('=');
            if (eq != std::string_view::npos) {
                environment.Set(piece.substr(1, eq - 1), std::string(piece.substr(eq + 1)));
                continue;
            }
        }
        args.emplace_back(piece);
    }

    const app::ParseResult r = app::ParseCommandLine(args);
    const app::Options& o = r.options;
    if (r.error.empty()) {
        // What the program goes on with must be what the usage promises.
        SD_FUZZ_CHECK(o.windowWidth >= 64 && o.windowWidth <= 16384);
        SD_FUZZ_CHECK(o.windowHeight >= 64 && o.windowHeight <= 16384);
        SD_FUZZ_CHECK(!o.lang || *o.lang == "ja" || *o.lang == "en");
        SD_FUZZ_CHECK(!o.frames || *o.frames >= 0);
        SD_FUZZ_CHECK(!o.dataDir || !o.dataDir->empty());
        SD_FUZZ_CHECK(!o.shortRoute || o.dumpRoute);
        const app::DataFolder folder = app::ChooseDataFolder(o.dataDir);
        SD_FUZZ_CHECK(!folder.path.empty());
        if (o.dataDir) SD_FUZZ_CHECK(folder.path == std::filesystem::path(*o.dataDir));
        // Without --data-dir, saves never go to a relative folder that moves with the current folder,
        // unless a note says so.
        if (!o.dataDir && folder.note.empty()) SD_FUZZ_CHECK(folder.path.is_absolute());
    }
    if (!o.lang) (void)engine::SystemLanguageFromEnvironment();
    (void)app::UsageText();
    environment.Restore();
    return 0;
}
