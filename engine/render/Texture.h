#pragma once
#include <cstdint>
#include <string>

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// What every texture has. A backend caches GPU textures by id() and refreshes them when version() changes.
class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

protected:
    Texture(int width, int height);
    void SetSize(int width, int height);
    void Touch() { ++version_; }

private:
    int width_ = 0;
    int height_ = 0;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
