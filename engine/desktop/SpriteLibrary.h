#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace engine::desktop {

// Pictures for image widgets by resource path ("GUI/GUIHeartFull"): read once from the asset folder
// as .png or .bmp. A path with no readable file gives null, once, with one warning.
class SpriteLibrary {
public:
    std::shared_ptr<Texture2D> Get(std::string_view resourcePath);
    void Clear() { pictures_.clear(); }

private:
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> pictures_;
};

}  // namespace engine::desktop
