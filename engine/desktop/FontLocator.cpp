/*
 * Asks fontconfig for the installed font that best fits a pattern and hands back its file path,
 * face index and family. DefaultFace builds on Find: it tries one preferred family, then a generic
 * one. Nothing is cached, so each call runs a fresh match.
 */
#include "engine/desktop/FontLocator.h"

#include <fontconfig/fontconfig.h>

namespace engine::desktop {

std::optional<FontFace> FontLocator::Find(const std::string& pattern, bool bold) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return std::nullopt;
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pat, FC_LANG, langs);
    FcLangSetDestroy(langs);
    if (bold) FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
    // Outline fonts only: SDL_ttf scales them to every size.
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // The configuration's substitutions come first, then the defaults for whatever is still unset;
    // FcFontMatch expects both to have been applied.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return std::nullopt;
    std::optional<FontFace> face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        face = FontFace{};
        face->file = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face->index = index;
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
            face->family = reinterpret_cast<const char*>(family);
    }
    // The strings read above belong to the match, so they must be copied into the face before
    // this.
    FcPatternDestroy(match);
    return face;
}

std::optional<FontFace> FontLocator::DefaultFace(bool bold) {
    auto face = Find("Noto Sans CJK JP", bold);
    // Fontconfig returns its nearest font even when the family asked for is absent, so the family
    // name has to be checked.
    if (face && face->family.find("CJK") != std::string::npos) return face;
    // Another family that covers Japanese, or failing that whatever sans-serif face there is.
    if (auto any = Find("sans-serif", bold)) return any;
    return face;
}

}  // namespace engine::desktop
