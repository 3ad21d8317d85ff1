/*
 * Tests the cache of linked GL program binaries at two levels: first the file format alone,
 * encoded and decoded in memory, then real programs built through the cache and drawn in a window.
 * The window tests reopen the cache for each build, read its counts to tell a load from a compile,
 * and compare one pixel read back from each program. They rebuild the cache's key themselves, so
 * that they can find, read and overwrite the file a build leaves. Order matters: a first build has
 * to store that file before a later one can load it or meet a damaged copy.
 */
#include <array>
#include <fstream>
#include <functional>
#include <iterator>

#include "WindowFixture.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GlProgramCache.h"

using engine::desktop::GlProgram;
using engine::desktop::GlProgramCache;

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before a build reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(ProgramCacheFile, OnlyAWholeFileOfThisDriverForTheseSourcesIsTaken) {
    const std::string driver = "Mesa\nllvmpipe (LLVM 15.0.6, 256 bits)\nOpenGL ES 3.2 Mesa 22.3.6\nGLSL ES 3.20";
    const std::string sources = std::string("#version 300 es\nvoid main() {}\n") + '\0' + "fragment";
    // The length is spelled out because the data has a zero byte inside, where a C string would
    // end: 12 is the literal's 11 characters and its closing zero.
    GlProgramCache::Binary binary{0x8741, std::string("\x01\x02\x00\x7f binary", 12)};
    const std::string whole = GlProgramCache::Encode(driver, sources, binary);
    const auto taken = GlProgramCache::Decode(whole, driver, sources);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->format, binary.format);
    EXPECT_EQ(taken->data, binary.data);

    std::string flipped = whole;
    // XOR with a non-zero mask is sure to change the byte and keeps the length, so only the
    // content can give this copy away.
    flipped[whole.size() / 2] ^= 0x10;
    struct Case {
        const char* what;
        std::string bytes;
        std::string driver;
        std::string sources;
    };
    // The first five cases damage the bytes under the right key, and the next three keep the bytes
    // whole and change one part of the key. The last is encoded properly under the right key and
    // must still be refused, as it holds no data.
    const Case cases[] = {
        {"empty", "", driver, sources},
        {"cut to its first half", whole.substr(0, whole.size() / 2), driver, sources},
        {"without its last byte", whole.substr(0, whole.size() - 1), driver, sources},
        {"a byte too many", whole + "x", driver, sources},
        {"a byte changed", flipped, driver, sources},
        {"another renderer's", whole, "Mesa\nAMD Radeon\nOpenGL ES 3.2 Mesa 22.3.6\nGLSL ES 3.20", sources},
        {"another driver version's", whole, "Mesa\nllvmpipe (LLVM 15.0.6, 256 bits)\nOpenGL ES 3.2 Mesa 23.0\nGLSL ES 3.20",
         sources},
        {"other sources'", whole, driver, sources + " "},
        {"not ours at all", std::string(4096, '\x5a'), driver, sources},
        {"an empty binary", GlProgramCache::Encode(driver, sources, {binary.format, ""}), driver, sources},
    };
    for (const Case& c : cases) EXPECT_FALSE(GlProgramCache::Decode(c.bytes, c.driver, c.sources)) << c.what;
}

// A program that fills the picture with its one uniform colour.
constexpr const char* kVertex = R"(#version 300 es
void main() {
    gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1), 0.0, 1.0);
}
)";
// HALF makes two programs of one source, told apart by the red they draw: 0.8 * 255 is 204 without
// it and 102 with it.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 u_color;
out vec4 o_color;
void main() {
#ifdef HALF
    o_color = u_color * 0.5;
#else
    o_color = u_color;
#endif
}
)";
// A uniform's place in this list is the index given to At, so At(0) is u_color.
constexpr const char* kUniforms[] = {"u_color"};

class ProgramCacheTest : public desktoptest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would run with no window.
        if (IsSkipped()) return;
        cache_.Open(dir_);
        if (!cache_.enabled()) GTEST_SKIP() << "the driver gives no program binaries";
    }

    // Builds the test program through the cache; its counts since then in `counts`.
    bool Build(GlProgram& p, GlProgramCache::Counts& counts, const std::string& defines = "#define HALF\n") {
        cache_.Open(dir_);
        // The result is held back so that the counts are filled in for a failed build too.
        const bool built = p.Build(kVertex, kFragment, defines, kUniforms, &cache_);
        counts = cache_.counts();
        return built;
    }

    // The colour the program draws in the middle of the window's back buffer.
    std::array<int, 4> Draws(GlProgram& p) {
        const auto& window = platform().window();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window.drawableWidth(), window.drawableHeight());
        // Each of these states could hide or tint the triangle if an earlier draw had left it on.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        // Positions come from gl_VertexID, so an empty vertex array is enough, and no attributes
        // set up elsewhere take part.
        glBindVertexArray(vao);
        p.Use();
        glUniform4f(p.At(0), 0.8f, 0.4f, 1.0f, 1.0f);
        // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3): one triangle that covers the
        // whole view, its middle pixel included.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        uint8_t px[4] = {};
        glReadPixels(window.drawableWidth() / 2, window.drawableHeight() / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vao);
        return {px[0], px[1], px[2], px[3]};
    }

    // The cache's key: both sources as the program builds them, the defines after the version line.
    static std::string Sources(const std::string& defines = "#define HALF\n") {
        // GLSL wants #version before anything else, so the defines go in just after the first line
        // break. The result must match the program's own text byte for byte, or File would point
        // to a file no build wrote.
        auto with = [&](std::string s) { return s.insert(s.find('\n') + 1, defines); };
        return with(kVertex) + '\0' + with(kFragment);
    }
    std::filesystem::path File(const std::string& defines = "#define HALF\n") {
        return cache_.FileFor(Sources(defines));
    }

    GlProgramCache cache_;
};

TEST_F(ProgramCacheTest, AProgramLinkedFromItsFileDrawsAsTheCompiledOne) {
    GlProgram compiled, linked, other;
    GlProgramCache::Counts first, second, third;
    ASSERT_TRUE(Build(compiled, first)) << compiled.error();
    EXPECT_EQ(first.compiled, 1);
    EXPECT_EQ(first.stored, 1);
    ASSERT_TRUE(std::filesystem::is_regular_file(File()));

    ASSERT_TRUE(Build(linked, second)) << linked.error();
    EXPECT_EQ(second.loaded, 1);
    EXPECT_EQ(second.compiled, 0);
    EXPECT_NE(linked.At(0), -1);
    const auto want = Draws(compiled);
    EXPECT_NEAR(want[0], 102, 2);  // half of the colour: the defines went into the program
    // Exact, unlike the check above: both programs run on the same driver, so no rounding
    // difference is allowed for.
    EXPECT_EQ(Draws(linked), want);

    // Other defines are another program, with a file of its own.
    ASSERT_TRUE(Build(other, third, "")) << other.error();
    EXPECT_EQ(third.loaded, 0);
    EXPECT_EQ(third.compiled, 1);
    EXPECT_NE(File(""), File());
    EXPECT_NEAR(Draws(other)[0], 204, 2);
}

TEST_F(ProgramCacheTest, AFileThatCannotBeUsedIsCompiledOverAndReplaced) {
    GlProgram first;
    GlProgramCache::Counts counts;
    ASSERT_TRUE(Build(first, counts)) << first.error();
    const std::string good = ReadAll(File());
    // The driver's real binary, taken out so that the cases below can wrap it, or junk of the same
    // size and format, in a well-formed file.
    const auto binary = GlProgramCache::Decode(good, cache_.driver(), Sources());
    ASSERT_TRUE(binary);
    const auto want = Draws(first);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 3)},
        {"a byte changed", flipped},
        {"empty", ""},
        // Whole and sound, the same binary: only the renderer it names differs.
        {"another renderer's", GlProgramCache::Encode("Vendor\nAnother GPU\nOpenGL ES 3.2\nGLSL ES 3.20", Sources(),
                                                      *binary)},
        // Passes every check of the file; the driver itself refuses what is not its binary.
        {"a binary the driver does not take",
         GlProgramCache::Encode(cache_.driver(), Sources(), {binary->format, std::string(binary->data.size(), '\x5a')})},
    };
    // Every round puts its bad file in the place of the good one left by the round before, then
    // builds twice: the first build must refuse, compile and store, the second must load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(File(), c.bytes);
        GlProgram p;
        ASSERT_TRUE(Build(p, counts)) << p.error();
        EXPECT_EQ(counts.refused, 1);
        EXPECT_EQ(counts.loaded, 0);
        EXPECT_EQ(counts.compiled, 1);
        EXPECT_EQ(counts.stored, 1);
        EXPECT_EQ(Draws(p), want);
        // Replaced: the next start links from it.
        EXPECT_TRUE(GlProgramCache::Decode(ReadAll(File()), cache_.driver(), Sources()));
        GlProgram again;
        ASSERT_TRUE(Build(again, counts));
        EXPECT_EQ(counts.loaded, 1);
        EXPECT_EQ(Draws(again), want);
    }

    // What is not a file is not the cache's to replace: the program is compiled, and the folder stays.
    std::filesystem::remove(File());
    // The folder takes the very path the cache would write to, which is why the file had to be
    // removed first.
    std::filesystem::create_directory(File());
    GlProgram p;
    ASSERT_TRUE(Build(p, counts)) << p.error();
    EXPECT_EQ(counts.refused, 1);
    EXPECT_EQ(counts.stored, 0);
    EXPECT_EQ(Draws(p), want);
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

}  // namespace
