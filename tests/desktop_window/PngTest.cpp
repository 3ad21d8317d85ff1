/*
 * Tests the PNG reader and writer against each other, and the reader alone against files assembled
 * here. MakePng turns a Format into a complete file: AppendRows packs the samples, Zlib wraps them
 * and Chunk frames the result. SampleAt is the single source of sample values, used both to pack
 * the rows and, through Expected, to work out the pixels the reader must return, so no reference
 * pictures are needed. The error cases take valid files and damage them at known offsets.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/desktop/Png.h"

using engine::desktop::Png;
using engine::desktop::RgbaImage;

namespace {

// Width and height must be at least 2, since the ramps divide by w - 1 and h - 1. Alpha varies
// too, so a writer or reader that drops it is noticed.
RgbaImage Gradient(int w, int h) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 0xff);
            p[3] = static_cast<uint8_t>(255 - x);
        }
    return img;
}

// PNG files made byte by byte, so every colour type, bit depth and interlace can be tried, not only what an
// encoder happens to write. The rows go in stored (uncompressed) deflate blocks.
uint32_t Crc(const uint8_t* p, size_t n) {
    // Bitwise CRC-32 as PNG uses it: start with all ones, invert at the end.
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
        // mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Most significant byte first, as PNG stores its integers: 0x01020304 becomes 01 02 03 04.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    // Marked after the length is written, because the checksum covers the type and the data but
    // not the length.
    const size_t start = png.size();
    for (int i = 0; i < 4; ++i) png.push_back(static_cast<uint8_t>(type[i]));
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc(&png[start], png.size() - start));
}

std::vector<uint8_t> Zlib(const std::vector<uint8_t>& raw) {
    // The zlib header: deflate with a 32K window, and a second byte that makes 0x7801 a multiple
    // of 31, as the format demands.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so even empty input gets the final block a deflate stream must
    // end with.
    do {
        // A stored block has a 16-bit length, so longer input is split.
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement: 300 is written as 2C 01 D3
        // FE.
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes. Unlike the block lengths it is stored high byte first.
    uint32_t a = 1, b = 0;
    for (uint8_t x : raw) {
        a = (a + x) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}

struct Format {
    const char* name;
    int colorType;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int depth;
    bool interlaced;
};

int Channels(int colorType) { return colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1; }

// Fewer entries than an 8-bit index can address, so SampleAt has to keep its indices below this.
constexpr uint32_t kPaletteSize = 16;

// The sample of channel c at (x, y), in the file's own range (an index into the palette for palette pictures).
uint32_t SampleAt(const Format& f, int x, int y, int c) {
    // Different weights for x, y and c make swapped axes or channels show up as wrong values.
    const uint32_t v = static_cast<uint32_t>(x * 3 + y * 5 + c * 7);
    // Multiplying by 257 repeats the byte in both halves: v = 7 gives 259 % 256 = 3, stored as
    // 0x0303.
    if (f.depth == 16) return (v * 37 % 256) * 257;  // its high byte is what an 8-bit reader keeps
    // For palettes the range is the smaller of what the depth can hold and the palette size: 4 at
    // 2 bits, 16 at 8 bits.
    return v % (f.colorType == 3 ? std::min(1u << f.depth, kPaletteSize) : 1u << f.depth);
}

// Red and blue wrap around on the cast, which does no harm as the file and Expected both use this
// function. Green runs from 255 down to 0 at entry 15.
std::array<uint8_t, 3> PaletteEntry(uint32_t i) {
    return {static_cast<uint8_t>(i * 40), static_cast<uint8_t>(255 - i * 17), static_cast<uint8_t>(i * 91)};
}
uint8_t PaletteAlpha(uint32_t i) { return i < 3 ? static_cast<uint8_t>(i * 100) : 255; }  // tRNS has 3 entries

// The RGBA8 a reader should give for pixel (x, y).
std::array<uint8_t, 4> Expected(const Format& f, int x, int y) {
    auto to8 = [&](uint32_t s) {
        // Scales the largest sample of a depth to 255, so 2 at 2 bits becomes 2 * 255 / 3 = 170.
        // At 16 bits the high byte is taken instead.
        return static_cast<uint8_t>(f.depth == 16 ? s >> 8 : s * 255 / ((1u << f.depth) - 1));
    };
    auto s = [&](int c) { return to8(SampleAt(f, x, y, c)); };
    switch (f.colorType) {
        case 0:
            return {s(0), s(0), s(0), 255};
        case 2:
            return {s(0), s(1), s(2), 255};
        case 3: {
            // The sample is an index here, so it is looked up as it is and not scaled by to8.
            const uint32_t i = SampleAt(f, x, y, 0);
            const auto e = PaletteEntry(i);
            return {e[0], e[1], e[2], PaletteAlpha(i)};
        }
        case 4:
            return {s(0), s(0), s(0), s(1)};
        default:
            return {s(0), s(1), s(2), s(3)};
    }
}

// Rows of the pixels (x0 + i dx, y0 + j dy), each with filter byte 0 and its samples packed high bits first.
void AppendRows(std::vector<uint8_t>& raw, const Format& f, int w, int h, int x0, int y0, int dx, int dy) {
    // Rounded up, so a started step counts: w = 13, x0 = 4 and dx = 8 give 16 / 8 = 2, the columns
    // 4 and 12.
    const int cw = w > x0 ? (w - x0 + dx - 1) / dx : 0;
    const int ch = h > y0 ? (h - y0 + dy - 1) / dy : 0;
    if (cw == 0 || ch == 0) return;  // an empty pass has no rows at all
    for (int j = 0; j < ch; ++j) {
        raw.push_back(0);
        uint32_t acc = 0;
        int bits = 0;
        for (int i = 0; i < cw; ++i)
            for (int c = 0; c < Channels(f.colorType); ++c) {
                const uint32_t s = SampleAt(f, x0 + i * dx, y0 + j * dy, c);
                if (f.depth == 16) {
                    raw.push_back(static_cast<uint8_t>(s >> 8));
                    raw.push_back(static_cast<uint8_t>(s));
                    continue;
                }
                acc = (acc << f.depth) | s;
                bits += f.depth;
                // Depths below 16 all divide 8, so the count lands exactly on 8 and no sample
                // straddles two bytes.
                if (bits == 8) {
                    raw.push_back(static_cast<uint8_t>(acc));
                    acc = 0;
                    bits = 0;
                }
            }
        // Each row ends on a byte boundary: 13 one-bit pixels fill one byte and leave 5 bits,
        // shifted up by 3 so the padding is at the low end.
        if (bits > 0) raw.push_back(static_cast<uint8_t>(acc << (8 - bits)));
    }
}

std::vector<uint8_t> MakePng(const Format& f, int w, int h) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(w));
    Put32(ihdr, static_cast<uint32_t>(h));
    // Depth, colour type, compression method, filter method and interlace method, in the order the
    // header requires.
    ihdr.insert(ihdr.end(), {static_cast<uint8_t>(f.depth), static_cast<uint8_t>(f.colorType), 0, 0,
                             static_cast<uint8_t>(f.interlaced ? 1 : 0)});
    Chunk(png, "IHDR", ihdr);
    if (f.colorType == 3) {
        std::vector<uint8_t> plte;
        for (uint32_t i = 0; i < kPaletteSize; ++i) {
            const auto e = PaletteEntry(i);
            plte.insert(plte.end(), e.begin(), e.end());
        }
        // The palette must come before its transparency, and both before the image data.
        Chunk(png, "PLTE", plte);
        Chunk(png, "tRNS", {PaletteAlpha(0), PaletteAlpha(1), PaletteAlpha(2)});
    }
    std::vector<uint8_t> raw;
    if (f.interlaced) {
        // The seven Adam7 passes, each as first column, first row, column step and row step,
        // matching the last four parameters of AppendRows.
        constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : kPasses) AppendRows(raw, f, w, h, p[0], p[1], p[2], p[3]);
    } else {
        AppendRows(raw, f, w, h, 0, 0, 1, 1);
    }
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace

TEST(Png, WrittenPictureReadsBackTheSame) {
    const RgbaImage img = Gradient(67, 41);
    const auto file = std::filesystem::temp_directory_path() /
                      ("sd_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    std::string error;
    ASSERT_TRUE(Png::Write(file, img, &error)) << error;
    RgbaImage back;
    ASSERT_TRUE(Png::Read(file, back, &error)) << error;
    std::filesystem::remove(file);
    EXPECT_EQ(back.width, 67);
    EXPECT_EQ(back.height, 41);
    EXPECT_EQ(back.pixels, img.pixels);
}

TEST(Png, EveryColourTypeBitDepthAndInterlaceDecodes) {
    const Format formats[] = {
        {"grey 1-bit", 0, 1, false},         {"grey 2-bit", 0, 2, false},
        {"grey 4-bit", 0, 4, false},         {"grey 8-bit", 0, 8, false},
        {"grey 16-bit", 0, 16, false},       {"palette 1-bit", 3, 1, false},
        {"palette 2-bit", 3, 2, false},      {"palette 4-bit", 3, 4, false},
        {"palette 8-bit", 3, 8, false},      {"grey and alpha", 4, 8, false},
        {"RGB", 2, 8, false},                {"RGB 16-bit", 2, 16, false},
        {"RGBA", 6, 8, false},               {"RGBA 16-bit", 6, 16, false},
        {"interlaced RGBA", 6, 8, true},     {"interlaced palette 2-bit", 3, 2, true},
        {"interlaced grey 1-bit", 0, 1, true}, {"interlaced RGB 16-bit", 2, 16, true},
    };
    // Odd sizes: partial bytes at the row ends, and interlace passes that are short or empty.
    for (const auto& [w, h] : {std::pair{13, 7}, std::pair{3, 2}, std::pair{1, 1}}) {
        for (const Format& f : formats) {
            SCOPED_TRACE(testing::Message() << f.name << " " << w << "x" << h);
            RgbaImage out;
            std::string error;
            ASSERT_TRUE(Png::Decode(MakePng(f, w, h), out, &error)) << error;
            ASSERT_EQ(out.width, w);
            ASSERT_EQ(out.height, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const auto want = Expected(f, x, y);
                    const uint8_t* got = out.At(x, y);
                    // Compared as ints so that a failure prints numbers and not characters.
                    ASSERT_EQ(std::vector<int>(got, got + 4), std::vector<int>(want.begin(), want.end()))
                        << "at " << x << "," << y;
                }
        }
    }
}

TEST(Png, BrokenFilesAreClearErrors) {
    const std::vector<uint8_t> good = Png::Encode(Gradient(16, 16));
    const std::vector<uint8_t> made = MakePng({"RGB", 2, 8, false}, 16, 16);
    // The vector is taken by value, so each case damages its own copy. The offsets follow from the
    // layout: 8 signature bytes, 4 of length and 4 of type put the width at 16, the height at 20,
    // the depth at 24 and the colour type at 25.
    auto with = [](std::vector<uint8_t> v, size_t at, uint8_t value) {
        v[at] = value;
        return v;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"not a PNG", with(good, 1, 'X')},
        // A header that claims a huge picture must not make the reader allocate for it.
        {"huge width", with(good, 16, 0x7f)},
        {"zero height", [&] {
             auto v = with(made, 20, 0);
             v[21] = v[22] = v[23] = 0;
             return v;
         }()},
        {"unknown colour type", with(made, 25, 5)},
        {"bit depth 3", with(made, 24, 3)},
        {"rows cut short", [&] {
             // Drop the last rows' bytes from the stored block: the data ends before the picture does.
             auto v = MakePng({"RGB", 2, 8, false}, 16, 16);
             // From the end: 12 bytes of IEND, 4 of IDAT checksum, 4 of Adler-32, then 100 of
             // pixel data. A row takes 1 + 16 * 3 = 49 bytes, so a little over two rows are lost.
             v.resize(v.size() - 12 - 4 - 4 - 100);
             return v;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RgbaImage out;
        std::string error;
        EXPECT_FALSE(Png::Decode(c.bytes, out, &error));
        EXPECT_FALSE(error.empty());
    }
    // Reading a file names it in the error.
    RgbaImage out;
    std::string error;
    const auto missing = std::filesystem::temp_directory_path() / "sd_png_no_such_file.png";
    EXPECT_FALSE(Png::Read(missing, out, &error));
    EXPECT_NE(error.find("sd_png_no_such_file.png"), std::string::npos) << error;
}
