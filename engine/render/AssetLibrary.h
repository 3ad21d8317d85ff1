#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Meshes and materials built once per name and shared by every object that asks for the same name,
// so copies of a template draw together (instanced) and cost no new geometry. A builder runs only
// the first time its name is asked for; later calls hand back the same object.
//
// Shared pieces must not be edited through one object: take MeshFilter::mesh() or
// Renderer::material() for an object's own copy.
class MeshLibrary {
public:
    static std::shared_ptr<Mesh> Get(std::string_view name, const std::function<std::shared_ptr<Mesh>()>& build);
    static bool Has(std::string_view name);
    static size_t Count();
    // Forgets every mesh (objects that hold one keep it alive).
    static void Clear();
};

class MaterialLibrary {
public:
    static std::shared_ptr<Material> Get(std::string_view name,
                                         const std::function<std::shared_ptr<Material>()>& build);
    static bool Has(std::string_view name);
    static size_t Count();
    static void Clear();
};

}  // namespace engine
