/*
 * Turns RGBA pictures into PNG files and picture files back into RGBA, with stb doing the coding
 * in memory. Writing encodes the whole picture before it opens the file, so a picture that cannot
 * be encoded leaves an existing file as it was. Reading loads the bytes, checks the size the
 * header claims, then decodes the pixels; the PNG-only path tests the signature first and then
 * joins the general one.
 */
#include "engine/desktop/Png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/RegularFile.h"

namespace engine::desktop {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};

// Returns false in every case, so a caller can report and leave in one statement; a null error
// drops the words.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool ReadBytes(const std::filesystem::path& file, std::vector<uint8_t>& bytes, std::string* error) {
    RegularFileRead read = ReadRegularFile(file, Png::kMaxFileBytes);
    if (!read) return Fail(error, read.why);
    bytes.assign(read.bytes.begin(), read.bytes.end());
    return true;
}

// stb may hand over the PNG in several pieces, so each is added at the end of the vector passed as
// context.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

std::vector<uint8_t> Png::Encode(const RgbaImage& img) {
    std::vector<uint8_t> out;
    // The product is taken in size_t because an int would overflow: 40000x40000 needs
    // 6,400,000,000 bytes.
    if (img.empty() || img.pixels.size() < static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4)
        return out;
    if (!stbi_write_png_to_func(&Append, &out, img.width, img.height, 4, img.pixels.data(), img.width * 4)) out.clear();
    return out;
}

bool Png::Write(const std::filesystem::path& file, const RgbaImage& img, std::string* error) {
    if (img.empty() || img.pixels.size() < static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4)
        return Fail(error, "no picture to write");
    const std::vector<uint8_t> bytes = Encode(img);
    if (bytes.empty()) return Fail(error, "the picture cannot be encoded as PNG");
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) return Fail(error, "cannot write " + file.string());
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check after it also catches a write that
    // fails only then.
    f.close();
    if (!f) return Fail(error, "cannot write " + file.string());
    return true;
}

bool Png::DecodePicture(std::span<const uint8_t> bytes, RgbaImage& out, std::string* error) {
    if (bytes.empty()) return Fail(error, "the file is empty");
    // stb takes the length as an int.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return Fail(error, "the file is too large");
    const auto* data = bytes.data();
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &channels))
        return Fail(error, std::string("not a picture that can be read (") + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return Fail(error, "the picture claims " + std::to_string(w) + "x" + std::to_string(h) +
                               " pixels, more than " + std::to_string(kMaxSide) + " a side");
    // The 4 asks for RGBA whatever the file holds; channels still gets the file's own count, so
    // the copy below must not use it.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, size, &w, &h, &channels, 4),
                                                    &stbi_image_free);
    if (!pixels) return Fail(error, std::string("the picture is damaged (") + stbi_failure_reason() + ")");
    // Reached only after a full decode: on failure the caller's picture is unchanged.
    out.width = w;
    out.height = h;
    out.pixels.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    return true;
}

bool Png::Decode(std::span<const uint8_t> bytes, RgbaImage& out, std::string* error) {
    // The length is tested first, since the comparison reads eight bytes.
    if (bytes.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
        return Fail(error, "not a PNG file");
    return DecodePicture(bytes, out, error);
}

bool Png::Read(const std::filesystem::path& file, RgbaImage& out, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(file, bytes, error)) return false;
    // The new message is built from the old one before Fail overwrites it.
    if (!Decode(bytes, out, error)) return Fail(error, file.string() + ": " + (error ? *error : std::string()));
    return true;
}

bool Png::ReadPicture(const std::filesystem::path& file, RgbaImage& out, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(file, bytes, error)) return false;
    if (!DecodePicture(bytes, out, error)) return Fail(error, file.string() + ": " + (error ? *error : std::string()));
    return true;
}

}  // namespace engine::desktop
