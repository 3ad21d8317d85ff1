#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

// The points in a camera's drawing where extra commands run.
enum class CameraEvent {
    BeforeForwardOpaque,
    AfterForwardOpaque,
    BeforeForwardAlpha,
    AfterForwardAlpha,
    BeforeImageEffects,
    AfterImageEffects,
    AfterEverything,
};
inline constexpr int kCameraEventCount = 7;

// One step of a command buffer.
struct RenderCommand {
    enum class Kind { Blit, ClearRenderTarget };
    Kind kind = Kind::Blit;
    // Blit: `source` drawn over all of `destination` through `material` (null: a plain copy).
    std::shared_ptr<Texture> source;
    // Null: the camera's own target — the screen for a camera without a target texture.
    std::shared_ptr<RenderTexture> destination;
    std::shared_ptr<Material> material;
    // ClearRenderTarget.
    bool clearDepth = true;
    bool clearColor = true;
    Color backgroundColor = Color::Black();
};

// A list of drawing commands a camera runs at one of its events (see Camera::AddCommandBuffer).
class CommandBuffer {
public:
    CommandBuffer() = default;
    explicit CommandBuffer(std::string bufferName) : name(std::move(bufferName)) {}

    std::string name;

    void Blit(std::shared_ptr<Texture> source, std::shared_ptr<RenderTexture> destination = nullptr,
              std::shared_ptr<Material> material = nullptr);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
    void Clear() { commands_.clear(); }

    const std::vector<RenderCommand>& commands() const { return commands_; }
    size_t sizeInCommands() const { return commands_.size(); }

private:
    std::vector<RenderCommand> commands_;
};

}  // namespace engine
