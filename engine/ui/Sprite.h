#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Texture2D;  // engine/render
}

namespace engine::ui {

// A picture an image widget shows: a resource path the renderer loads ("GUI/TitleLogo_en"), or a texture
// handed over directly.
struct Sprite {
    std::string path;
    std::shared_ptr<Texture2D> texture;
    Vec2 size{};    // pixels; 0 when unknown (headless)
    Vec4 border{};  // 9-slice borders in pixels: left, bottom, right, top

    Sprite() = default;
    explicit Sprite(std::string resourcePath, Vec2 pixelSize = {}) : path(std::move(resourcePath)), size(pixelSize) {}

    bool empty() const { return path.empty() && !texture; }
    bool operator==(const Sprite& o) const { return path == o.path && texture == o.texture; }
};

}  // namespace engine::ui
