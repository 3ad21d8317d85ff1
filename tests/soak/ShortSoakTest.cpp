// A few soak runs on every change: the real program, autoplayed headless from several stations, must not
// crash, hang or leave a save that does not read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace {

TEST(ShortSoak, AutoplayRunsFromSeveralStationsEndCleanWithSaneSaves) {
    const std::string build = SD_BINARY_DIR;
    if (!std::filesystem::exists(build + "/bench/sd_seed_save")) GTEST_SKIP() << "built without the benchmarks";
    const std::string cmd = "SD_BUILD='" + build + "' FRAMES=900 TIMEOUT=60 '" + SD_SOURCE_DIR +
                            "/scripts/soak.sh' 4 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    const int status = pclose(p);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("4 runs, 0 crashes, 0 hangs, 0 bad saves"), std::string::npos) << out;
}

// One process retrying after every game over, and one running from station to station: resident memory
// at the end stays where it was after the first tenth. Under a sanitizer the allocator keeps freed memory
// aside on purpose, so there only the runs themselves are checked.
TEST(ShortSoak, OneProcessOfRetriesAndStationsKeepsItsMemory) {
    const std::string build = SD_BINARY_DIR;
    if (!std::filesystem::exists(build + "/bench/sd_seed_save")) GTEST_SKIP() << "built without the benchmarks";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    const bool sanitized = true;
#else
    const bool sanitized = false;
#endif
#else
    const bool sanitized = false;
#endif
    const std::string cmd = std::string(sanitized ? "GROWTH_KIB=10000000 " : "") + "SD_BUILD='" + build +
                            "' TIMEOUT=120 '" + SD_SOURCE_DIR + "/scripts/soak.sh' --one-process 12000 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    const int status = pclose(p);
    EXPECT_EQ(status, 0) << out;
    // The process did what it is for: game overs retried, stations passed.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("headless process, retries: 12000 frames, ([0-9]+) retries")))
        << out;
    EXPECT_GE(std::stoi(m[1]), 2) << out;
    ASSERT_TRUE(std::regex_search(
        out, m, std::regex("headless process, stations: 12000 frames, 0 retries, ([0-9]+) stations reached")))
        << out;
    EXPECT_GT(std::stoi(m[1]), 2) << out;
}

}  // namespace
