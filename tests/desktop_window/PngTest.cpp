#include <gtest/gtest.h>

#include <filesystem>

#include "engine/desktop/Png.h"

using engine::desktop::Png;
using engine::desktop::RgbaImage;

namespace {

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

TEST(Png, DamagedFilesAreRefusedNotTrusted) {
    std::vector<uint8_t> good = Png::Encode(Gradient(16, 16));
    RgbaImage out;
    std::string error;

    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    EXPECT_FALSE(Png::Decode(cut, out, &error));
    EXPECT_FALSE(error.empty());

    std::vector<uint8_t> notPng = good;
    notPng[1] = 'X';
    EXPECT_FALSE(Png::Decode(notPng, out, &error));

    // A header that claims a huge picture must not make the reader allocate for it.
    std::vector<uint8_t> huge = good;
    huge[16] = 0x7f;  // width's top byte
    EXPECT_FALSE(Png::Decode(huge, out, &error));

    std::vector<uint8_t> badData = good;
    badData[good.size() - 20] ^= 0xff;  // inside the compressed rows
    EXPECT_FALSE(Png::Decode(badData, out, &error));
}

}  // namespace
