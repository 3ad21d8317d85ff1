#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class MeshFilter;
class Renderer;
}  // namespace engine

// The colour-safe look of what the player must react to. Its colours are told apart with any of the three common
// colour-vision deficiencies (protanopia, deuteranopia, tritanopia), and every kind also has a shape of its own, so
// nothing rests on colour alone: hazards carry a black-and-yellow striped block with a vermillion cross on top,
// coins are yellow with a black rim, stars sky blue inside a white outline, switches blue with a white ring.
namespace scenes::palette {

// Okabe and Ito's colours for colour-blind readers.
inline constexpr engine::Color kVermillion{213 / 255.0f, 94 / 255.0f, 0, 1};
inline constexpr engine::Color kOrange{230 / 255.0f, 159 / 255.0f, 0, 1};
inline constexpr engine::Color kYellow{240 / 255.0f, 228 / 255.0f, 66 / 255.0f, 1};
inline constexpr engine::Color kSkyBlue{86 / 255.0f, 180 / 255.0f, 233 / 255.0f, 1};
inline constexpr engine::Color kBlue{0, 114 / 255.0f, 178 / 255.0f, 1};
inline constexpr engine::Color kBlack{0.04f, 0.04f, 0.05f, 1};
inline constexpr engine::Color kWhite{1, 1, 1, 1};

// Names of the colour-safe set in the mesh and material libraries.
inline constexpr const char* kHazardCueMesh = "Line/Safe/HazardCue";
inline constexpr const char* kCoinMesh = "Line/Safe/Coin";
inline constexpr const char* kStarMesh = "Line/Safe/Star";
inline constexpr const char* kSwitchMesh = "Line/Safe/Switch";
inline constexpr const char* kSwitchButtonMesh = "Line/Safe/SwitchButton";
inline constexpr const char* kCueMaterial = "Line/Safe/Cue";
inline constexpr const char* kPickupMaterial = "Line/Safe/Pickup";
// The name of the hazard marker's object, a child of the hazard part.
inline constexpr const char* kHazardCueName = "SafeCue";

// "colorSafe" with the setting on, else "standard".
const char* Name();

// On every hazard part and pickup: shows the colour-safe look while the setting is on and the standard look
// otherwise. Looked at when it is built and each time its pattern is handed out again (the pool switches it on),
// so a change of the setting reaches every pattern by its next appearance and costs nothing in between.
class PaletteCue : public engine::Component {
public:
    enum class Kind { Hazard, Coin, Star, Switch, SwitchButton };

    // Records the part's look as built (its mesh and materials) as the standard one and shows the one the
    // setting asks for.
    void Configure(Kind kind);
    void OnEnable() override;

    Kind kind() const { return kind_; }
    bool safeShown() const { return safe_; }
    // The hazard's marker, once made.
    engine::GameObject* cue() const { return cue_.get(); }

private:
    void Apply(bool safe);

    Kind kind_ = Kind::Hazard;
    bool configured_ = false;
    bool safe_ = false;
    std::uint32_t seen_ = ~0u;
    std::shared_ptr<engine::Mesh> standardMesh_;
    std::vector<std::shared_ptr<engine::Material>> standardMaterials_;
    engine::Ref<engine::GameObject> cue_;
};

// The shared pieces of the colour-safe set.
std::shared_ptr<engine::Mesh> HazardCueMesh();
std::shared_ptr<engine::Mesh> SafeMeshFor(PaletteCue::Kind kind);
std::shared_ptr<engine::Material> CueMaterial();
std::shared_ptr<engine::Material> SafePickupMaterial();

}  // namespace scenes::palette
