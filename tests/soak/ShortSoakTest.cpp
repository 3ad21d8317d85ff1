// A few soak runs on every change: the real program, autoplayed headless from several stations, must not
// crash, hang or leave a save that does not read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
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

}  // namespace
