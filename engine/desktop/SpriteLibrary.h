#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace engine::desktop {

// Pictures for image widgets by resource path ("GUI/GUIHeartFull"): read once from the asset folder as .png or
// .bmp. A picture that cannot be loaded is a content error: it is logged as one (once) and the image shows only
// its colour; a content test loads every picture the game refers to through Load, so none ships broken.
class SpriteLibrary {
public:
    std::shared_ptr<Texture2D> Get(std::string_view resourcePath);
    void Clear() { pictures_.clear(); }

    // The picture at a resource path, or null with `error` saying why (no such file, not a picture, damaged).
    static std::shared_ptr<Texture2D> Load(std::string_view resourcePath, std::string* error = nullptr);

private:
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> pictures_;
};

}  // namespace engine::desktop
