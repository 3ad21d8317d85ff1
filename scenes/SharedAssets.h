#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace scenes {

// The lit surface that the solid scenery and the runners share. Their colours live in the meshes' vertex
// colours, so everything drawn with it batches by mesh: copies of one piece become one instanced draw.
// Never edit it through an object: Renderer::material() gives the object its own copy.
std::shared_ptr<engine::Material> SolidMaterial();

// A box of `size` and `color`, built once under `name` and shared by every object that asks for it.
std::shared_ptr<engine::Mesh> SharedBox(std::string_view name, engine::Vec3 size, engine::Color color);

}  // namespace scenes
