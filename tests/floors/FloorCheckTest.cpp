// The floor check on a small tree of three floors and one to come: it passes the tree as it stands, and each
// fault it must refuse is one change to that tree, told with the file, the line and the arrow.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>

#ifndef SD_FLOORS_EXE
// Two adjacent string literals are joined at compile time, so SD_BINARY_DIR must be defined as a
// quoted string for this fallback to compile.
#define SD_FLOORS_EXE SD_BINARY_DIR "/sd_floors"
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* kList =
    "# ground up\n"
    "low:\n"
    "mid: low\n"
    "top: mid\n"
    "later: *\n"
    "file mid/Moved.h low\n";

constexpr const char* kReadme =
    "# A game\n"
    "<!-- floors:begin -->\n"
    "| Floor | Uses | What |\n"
    "|---|---|---|\n"
    "| `low` | — | the ground |\n"
    "| `mid` | `low` | the middle |\n"
    "| `top` | `mid` | the roof |\n"
    "| `later` | `*` | not there yet |\n"
    "<!-- floors:end -->\n";

// The members are public because the lambdas of the case table reach them through a FloorCheck&,
// which a derived test class could not do with protected ones.
class FloorCheck : public ::testing::Test {
public:
    void SetUp() override {
        // The test's name in the path keeps two tests of this fixture from sharing a tree when
        // they run at the same time.
        root_ = fs::temp_directory_path() /
                ("sd_floors_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run may have left, since a stray file would change what
        // the check reports.
        fs::remove_all(root_);
        Write("cmake/floors.txt", kList);
        Write("README.md", kReadme);
        Write("engine/core/Thing.h", "#pragma once\n#include <string>\n");
        Write("low/A.h", "#pragma once\n#include \"engine/core/Thing.h\"\n");
        Write("mid/Moved.h", "#pragma once\n#include \"low/A.h\"\n");
        Write("mid/B.h", "#pragma once\n#include \"low/A.h\"\n");
        Write("mid/B.cpp", "#include \"mid/B.h\"\n#include \"app/Outside.h\"\n");
        // top/C.h is not written to the tree: an include is judged by its path, whether or not the
        // header exists.
        Write("top/C.cpp", "#include \"mid/B.h\"\n#include \"top/C.h\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    void Append(const std::string& path, const std::string& text) {
        std::ofstream(root_ / path, std::ios::app) << text;
    }

    // The exit status and everything the check printed.
    std::pair<int, std::string> Run() {
        // Standard error is merged into the pipe, so messages on either stream end up in the
        // returned text.
        const std::string command = std::string(SD_FLOORS_EXE) + " " + root_.string() + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        // fgets takes at most 255 characters at a time; a longer line arrives in pieces, which the
        // loop joins again.
        std::array<char, 256> buffer{};
        while (pipe && fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
        const int status = pipe ? pclose(pipe) : -1;
        // pclose returns a wait status, not the exit code itself. A pipe that did not open, or a
        // process ended by a signal, becomes -1 and so matches neither the 0 nor the 1 the tests
        // expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }

    fs::path root_;
};

TEST_F(FloorCheck, PassesATreeWhoseIncludesAllPointDownTheirDeclaredUses) {
    // Includes of the engine and of the own floor, of a path outside the game, a file that lives in a folder
    // above its floor, and a listed floor with no folder yet are all fine.
    Append("low/A.h", "#include \"mid/Moved.h\"\n");
    const auto [status, out] = Run();
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");
}

TEST_F(FloorCheck, RefusesEachFaultNamingWhereItIs) {
    struct Case {
        const char* what;
        std::function<void(FloorCheck&)> change;
        // A part of the output that must appear somewhere in it; the rest of the message is left
        // open.
        const char* told;
    };
    const Case cases[] = {
        {"an upward include", [](FloorCheck& t) { t.Append("low/A.h", "#include \"mid/B.h\"\n"); },
         "low/A.h:3: error: upward include low -> mid (\"mid/B.h\"): mid lies above low"},
        {"an include two floors up, spaced out",
         [](FloorCheck& t) { t.Write("low/D.cpp", "// top\n  #  include \"top/C.h\"\n"); },
         "low/D.cpp:2: error: upward include low -> top"},
        {"a file moved to a lower floor including the folder it still sits in",
         [](FloorCheck& t) { t.Append("mid/Moved.h", "#include \"mid/B.h\"\n"); },
         "mid/Moved.h:3: error: upward include low -> mid"},
        {"an include below that the floor does not declare",
         [](FloorCheck& t) { t.Append("top/C.cpp", "#include \"low/A.h\"\n"); },
         "top/C.cpp:3: error: include not declared top -> low (\"low/A.h\")"},
        {"the engine including the game",
         [](FloorCheck& t) { t.Append("engine/core/Thing.h", "#include \"low/A.h\"\n"); },
         "engine/core/Thing.h:3: error: the engine includes a game header: engine -> low"},
        {"a declared use nothing includes",
         [](FloorCheck& t) {
             t.Write("cmake/floors.txt", "low:\nmid: low\ntop: mid low\nlater: *\nfile mid/Moved.h low\n");
         },
         "cmake/floors.txt:3: error: top names low but includes nothing of it"},
        {"a use of a floor that is not below",
         [](FloorCheck& t) {
             t.Write("cmake/floors.txt", "low: mid\nmid: low\ntop: mid\nlater: *\nfile mid/Moved.h low\n");
         },
         "cmake/floors.txt:1: error: low uses mid, which is not a floor below it"},
        {"a file line for a file that has moved", [](FloorCheck& t) { fs::remove(t.root_ / "mid/Moved.h"); },
         "cmake/floors.txt:6: error: mid/Moved.h is not there any more"},
        {"a map that says another use",
         [](FloorCheck& t) {
             std::string readme = kReadme;
             // 17 is the length of the two cells searched for, so the third cell of the row stays
             // as it was.
             readme.replace(readme.find("| `top` | `mid` |"), 17, "| `top` | `low` |");
             t.Write("README.md", readme);
         },
         "README.md:7: error: the map says top: low where cmake/floors.txt says top: mid"},
        {"a map without a floor",
         [](FloorCheck& t) {
             std::string readme = kReadme;
             // The length includes the newline: the whole row goes and the end marker follows
             // directly after `top`.
             readme.erase(readme.find("| `later`"), std::string("| `later` | `*` | not there yet |\n").size());
             t.Write("README.md", readme);
         },
         "error: the map ends before floor later: *"},
        {"no map at all", [](FloorCheck& t) { t.Write("README.md", "# A game\n"); },
         "README.md:0: error: has no map of the floors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest calls these two once around the whole test, so the loop calls them itself. Without
        // a fresh tree the faults would pile up, and a case could pass on the message of an
        // earlier one.
        TearDown();
        SetUp();
        c.change(*this);
        const auto [status, out] = Run();
        EXPECT_EQ(status, 1) << out;
        EXPECT_NE(out.find(c.told), std::string::npos) << out;
    }
}

}  // namespace
