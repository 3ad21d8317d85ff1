/*
 * Gets the shared material and boxes from the engine's libraries by name, supplying a builder for
 * each.
 */
#include "scenes/SharedAssets.h"

#include "engine/render/AssetLibrary.h"
#include "engine/render/MeshBuilder.h"

namespace scenes {

std::shared_ptr<engine::Material> SolidMaterial() {
    return engine::MaterialLibrary::Get(
        "Solid", [] { return engine::Material::Create("Standard", engine::Color::White(), "Solid"); });
}

std::shared_ptr<engine::Mesh> SharedBox(std::string_view name, engine::Vec3 size, engine::Color color) {
    // Only the name is the lookup key, so each name must keep to one size and colour.
    return engine::MeshLibrary::Get(name, [&] {
        auto box = engine::MeshBuilder::Box(size, color);
        box->name = std::string(name);
        return box;
    });
}

}  // namespace scenes
