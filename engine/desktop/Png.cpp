#include "engine/desktop/Png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::desktop {

namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
// Far larger than any picture of the game; guards the allocation against a damaged header.
constexpr uint32_t kMaxSide = 16384;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t Get32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void Chunk(std::vector<uint8_t>& out, const char type[5], const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(size + 4));
    Put32(out, static_cast<uint32_t>(crc));
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::vector<uint8_t> Png::Encode(const RgbaImage& img) {
    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(img.width));
    Put32(ihdr, static_cast<uint32_t>(img.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, standard filters, no interlace
    Chunk(out, "IHDR", ihdr.data(), ihdr.size());

    const size_t stride = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<size_t>(img.height));
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = img.pixels.data() + stride * static_cast<size_t>(y);
        if (y == 0) {
            raw.push_back(0);
            raw.insert(raw.end(), row, row + stride);
            continue;
        }
        raw.push_back(2);  // Up
        const uint8_t* above = row - stride;
        for (size_t i = 0; i < stride; ++i) raw.push_back(static_cast<uint8_t>(row[i] - above[i]));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    Chunk(out, "IDAT", packed.data(), packedSize);
    Chunk(out, "IEND", nullptr, 0);
    return out;
}

bool Png::Write(const std::filesystem::path& file, const RgbaImage& img, std::string* error) {
    if (img.empty() || img.pixels.size() < static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4)
        return Fail(error, "no picture to write");
    const std::vector<uint8_t> bytes = Encode(img);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) return Fail(error, "cannot write " + file.string());
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) return Fail(error, "cannot write " + file.string());
    return true;
}

bool Png::Read(const std::filesystem::path& file, RgbaImage& out, std::string* error) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return Fail(error, "cannot open " + file.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return Decode(bytes, out, error);
}

bool Png::Decode(const std::vector<uint8_t>& b, RgbaImage& out, std::string* error) {
    if (b.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), b.begin()))
        return Fail(error, "not a PNG file");
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = -1, interlace = 0;
    std::vector<uint8_t> idat, palette, paletteAlpha;
    size_t pos = 8;
    bool ended = false;
    while (pos + 12 <= b.size()) {
        const uint32_t len = Get32(&b[pos]);
        if (len > b.size() - pos - 12) return Fail(error, "PNG chunk runs past the end of the file");
        const char* type = reinterpret_cast<const char*>(&b[pos + 4]);
        const uint8_t* data = &b[pos + 8];
        if (std::memcmp(type, "IHDR", 4) == 0 && len >= 13) {
            width = Get32(data);
            height = Get32(data + 4);
            depth = data[8];
            colorType = data[9];
            interlace = data[12];
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            palette.assign(data, data + len);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            paletteAlpha.assign(data, data + len);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            idat.insert(idat.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
            break;
        }
        pos += 12 + len;
    }
    if (!ended || width == 0 || height == 0) return Fail(error, "PNG file is incomplete");
    if (width > kMaxSide || height > kMaxSide) return Fail(error, "PNG picture is too large");
    if (interlace != 0) return Fail(error, "interlaced PNG pictures are not supported");
    int channels = 0;
    switch (colorType) {
        case 0:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 3:
            channels = 1;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            return Fail(error, "unknown PNG colour type");
    }
    if (!(depth == 8 || (depth == 16 && colorType != 3))) return Fail(error, "PNG bit depth not supported");
    if (colorType == 3 && palette.size() < 3) return Fail(error, "PNG palette missing");
    const size_t bpp = static_cast<size_t>(channels) * (depth / 8);
    const size_t stride = bpp * width;
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())) != Z_OK || rawSize != raw.size())
        return Fail(error, "PNG picture data is damaged");

    std::vector<uint8_t> prev(stride, 0), cur(stride);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* line = &raw[y * (stride + 1)];
        const uint8_t filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            const int x = line[1 + i];
            const int a = i >= bpp ? cur[i - bpp] : 0;
            const int up = prev[i];
            const int c = i >= bpp ? prev[i - bpp] : 0;
            int v;
            switch (filter) {
                case 0:
                    v = x;
                    break;
                case 1:
                    v = x + a;
                    break;
                case 2:
                    v = x + up;
                    break;
                case 3:
                    v = x + (a + up) / 2;
                    break;
                case 4:
                    v = x + Paeth(a, up, c);
                    break;
                default:
                    return Fail(error, "PNG row filter unknown");
            }
            cur[i] = static_cast<uint8_t>(v);
        }
        uint8_t* dst = &out.pixels[static_cast<size_t>(y) * width * 4];
        const size_t step = depth / 8;  // 16-bit samples keep their high byte
        for (uint32_t x = 0; x < width; ++x, dst += 4) {
            const uint8_t* s = &cur[x * bpp];
            auto sample = [&](int k) { return s[static_cast<size_t>(k) * step]; };
            switch (colorType) {
                case 0:
                    dst[0] = dst[1] = dst[2] = sample(0);
                    break;
                case 4:
                    dst[0] = dst[1] = dst[2] = sample(0);
                    dst[3] = sample(1);
                    break;
                case 2:
                    dst[0] = sample(0);
                    dst[1] = sample(1);
                    dst[2] = sample(2);
                    break;
                case 6:
                    dst[0] = sample(0);
                    dst[1] = sample(1);
                    dst[2] = sample(2);
                    dst[3] = sample(3);
                    break;
                case 3: {
                    const size_t idx = s[0];
                    if (idx * 3 + 2 < palette.size()) {
                        dst[0] = palette[idx * 3];
                        dst[1] = palette[idx * 3 + 1];
                        dst[2] = palette[idx * 3 + 2];
                    }
                    dst[3] = idx < paletteAlpha.size() ? paletteAlpha[idx] : 255;
                    break;
                }
                default:
                    break;
            }
        }
        std::swap(prev, cur);
    }
    return true;
}

}  // namespace engine::desktop
