#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/RegularFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileProblem;

// Real files of every odd kind a player's folder can hold in the place of a file. A FIFO with no writer must
// not hold the read, and a link to /dev/zero must not read without end.
TEST(RegularFile, OnlyARegularFileWithinTheLimitIsRead) {
    TempDir dir;
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
        FileProblem problem;
        const char* says;
    };
    const Case cases[] = {
        {"file", [](const fs::path& f) { std::ofstream(f) << "12345"; }, FileProblem::None, ""},
        {"empty file", [](const fs::path& f) { std::ofstream(f).close(); }, FileProblem::None, ""},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, FileProblem::NotAFile, "is a folder"},
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, FileProblem::NotAFile,
         "is a FIFO"},
        {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, FileProblem::NotAFile,
         "is a device"},
        {"huge sparse file", [](const fs::path& f) { std::ofstream(f).close(); fs::resize_file(f, 1ull << 40); },
         FileProblem::TooLarge, "1099511627776 bytes"},
        {"one byte over", [](const fs::path& f) { std::ofstream(f) << std::string(1025, 'x'); }, FileProblem::TooLarge,
         "more than the 1024"},
        {"missing", [](const fs::path&) {}, FileProblem::Missing, "cannot be opened"},
        {"link to nowhere", [](const fs::path& f) { fs::create_symlink("nowhere", f); }, FileProblem::Missing,
         "cannot be opened"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.path() / ("f" + std::to_string(n++));
        c.make(file);
        const engine::RegularFileRead read = engine::ReadRegularFile(file, 1024);
        EXPECT_EQ(read.problem, c.problem) << read.why;
        EXPECT_EQ(engine::CheckRegularFile(file, 1024), c.problem);
        if (c.problem == FileProblem::None) {
            EXPECT_TRUE(read.why.empty());
            EXPECT_EQ(read.bytes.size(), fs::file_size(file));
            continue;
        }
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_EQ(read.why.rfind(file.string(), 0), 0u) << read.why;
        EXPECT_NE(read.why.find(c.says), std::string::npos) << read.why;
    }
}

// /dev/null reads as an empty file to most readers; it is not a file the game wrote.
TEST(RegularFile, ADeviceIsRefusedEvenWhenItReadsAsEmpty) {
    const engine::RegularFileRead read = engine::ReadRegularFile("/dev/null", 1024);
    EXPECT_EQ(read.problem, FileProblem::NotAFile);
    EXPECT_EQ(read.why, "/dev/null is a device, not a file");
}

}  // namespace
