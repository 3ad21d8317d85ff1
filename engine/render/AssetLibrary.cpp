/*
 * Looks up shared meshes and materials by name and builds those not yet held. Both public classes
 * forward to one Library template, each with its own map, so a mesh and a material may use the
 * same name without clashing. Each Clear is registered with ProcessState during static
 * initialization.
 */
#include "engine/render/AssetLibrary.h"

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

template <class T>
struct Library {
    std::unordered_map<std::string, std::shared_ptr<T>> items;

    // A null result is returned but not stored, so a builder that fails runs again on the next
    // request. No iterator is held while build runs, so it may ask this library for other names.
    std::shared_ptr<T> Get(std::string_view name, const std::function<std::shared_ptr<T>()>& build) {
        if (auto it = items.find(std::string(name)); it != items.end()) return it->second;
        auto made = build ? build() : nullptr;
        if (made) items.emplace(std::string(name), made);
        return made;
    }
    bool Has(std::string_view name) const { return items.count(std::string(name)) != 0; }
};

Library<Mesh>& Meshes() {
    static Library<Mesh> library;
    return library;
}
Library<Material>& Materials() {
    static Library<Material> library;
    return library;
}

const bool meshesRegistered = ProcessState::Register("MeshLibrary", &MeshLibrary::Clear);
const bool materialsRegistered = ProcessState::Register("MaterialLibrary", &MaterialLibrary::Clear);

}  // namespace

std::shared_ptr<Mesh> MeshLibrary::Get(std::string_view name, const std::function<std::shared_ptr<Mesh>()>& build) {
    return Meshes().Get(name, build);
}
bool MeshLibrary::Has(std::string_view name) { return Meshes().Has(name); }
size_t MeshLibrary::Count() { return Meshes().items.size(); }
void MeshLibrary::Clear() { Meshes().items.clear(); }

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name,
                                               const std::function<std::shared_ptr<Material>()>& build) {
    return Materials().Get(name, build);
}
bool MaterialLibrary::Has(std::string_view name) { return Materials().Has(name); }
size_t MaterialLibrary::Count() { return Materials().items.size(); }
void MaterialLibrary::Clear() { Materials().items.clear(); }

}  // namespace engine
