#pragma once
#include <optional>
#include <string>

namespace engine::desktop {

// A font file and the face inside it (collections such as NotoSansCJK-Regular.ttc hold several).
struct FontFace {
    std::string file;
    int index = 0;
    std::string family;
    bool operator==(const FontFace&) const = default;
};

// Finds installed fonts through fontconfig, at run time: nothing is bundled.
class FontLocator {
public:
    // The face for a fontconfig pattern ("Noto Sans CJK JP", "Noto Sans CJK JP:bold", "sans-serif"),
    // preferring faces that cover Japanese. Nothing when fontconfig finds no font file at all.
    static std::optional<FontFace> Find(const std::string& pattern, bool bold = false);
    // The game's default: a Japanese-capable sans-serif face (Noto Sans CJK JP from fonts-noto-cjk when
    // installed), since every station name has a Japanese form.
    static std::optional<FontFace> DefaultFace(bool bold = false);
};

}  // namespace engine::desktop
