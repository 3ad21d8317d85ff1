// The page has no fontconfig: the game's one face (a subset of Noto Sans CJK JP holding every character the
// game can show, made at build time) is packed with the page's files.
#include "engine/desktop/FontLocator.h"

#include <filesystem>

namespace engine::desktop {

namespace {
std::optional<FontFace> Packed(const char* file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    return FontFace{file, 0, "Noto Sans CJK JP"};
}
}  // namespace

std::optional<FontFace> FontLocator::Find(const std::string&, bool bold) { return DefaultFace(bold); }

std::optional<FontFace> FontLocator::DefaultFace(bool bold) {
    if (bold)
        if (auto face = Packed("/fonts/bold.otf")) return face;
    return Packed("/fonts/regular.otf");
}

}  // namespace engine::desktop
