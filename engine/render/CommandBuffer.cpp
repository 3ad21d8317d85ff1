/*
 * Records blits and clears as RenderCommand entries appended in call order; nothing is drawn here,
 * and the list stays until Clear(), so the same steps can be run again.
 */
#include "engine/render/CommandBuffer.h"

namespace engine {

void CommandBuffer::Blit(std::shared_ptr<Texture> source, std::shared_ptr<RenderTexture> destination,
                         std::shared_ptr<Material> material) {
    RenderCommand c;
    c.kind = RenderCommand::Kind::Blit;
    // The stored command shares ownership, keeping the texture alive while it is recorded.
    c.source = std::move(source);
    c.destination = std::move(destination);
    c.material = std::move(material);
    commands_.push_back(std::move(c));
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor) {
    RenderCommand c;
    c.kind = RenderCommand::Kind::ClearRenderTarget;
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.backgroundColor = backgroundColor;
    commands_.push_back(std::move(c));
}

}  // namespace engine
