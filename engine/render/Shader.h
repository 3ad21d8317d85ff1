#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class ShaderLighting { Lit, Unlit };
enum class ShaderBlend { Opaque, AlphaBlend, Additive };
enum class ShaderCull { Back, Off };

// What a shader does beyond lighting and blending; a backend switches on this, not on the name.
enum class ShaderEffect {
    None,
    HueCycle,   // the material colour runs round the colour wheel over time ("_Speed" turns per second)
    UVFlow,     // the main texture scrolls over time by ("_FlowSpeedX", "_FlowSpeedY") per second
    Blit,       // copies its main texture to the target as it is
    Error,      // magenta: what a material shows when its shader could not be had
};

enum class ShaderPropertyType { Float, Color, Texture, Vector };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    float defaultFloat = 0;
    Color defaultColor = Color::White();
    Vec4 defaultVector{};
};

// Draw queues: lower draws first. Opaque geometry before transparent surfaces, which are sorted back to front.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// A built-in shader: how surfaces that use it are drawn. Shaders live for the whole process, so a pointer
// to one stays good.
//
// Names: "Standard" (lit), "Custom/GamingRGB" (lit, cycling colours), "Unlit/UnlitShadow" (flat colour that
// still shows shadows falling on it), "Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "UI/Default",
// "Sprites/Default", "Particles/Standard Unlit", "Particles/Additive", "Custom/Water", "Hidden/BlitCopy",
// "Hidden/InternalErrorShader".
class Shader {
public:
    // The shader of that name; none (and a warning in the log) for a name that is not built in.
    static const Shader* Find(std::string_view name);
    // The fallback a material takes when it is given no shader.
    static const Shader* ErrorShader();
    static std::vector<std::string_view> BuiltinNames();

    const std::string& name() const { return name_; }
    // Small and fixed for the process: sorts draws by shader the same way on every run.
    int id() const { return id_; }
    ShaderLighting lighting() const { return lighting_; }
    ShaderBlend blend() const { return blend_; }
    ShaderCull cull() const { return cull_; }
    ShaderEffect effect() const { return effect_; }
    int renderQueue() const { return renderQueue_; }
    bool castsShadows() const { return castsShadows_; }
    bool receivesShadows() const { return receivesShadows_; }
    bool usesTexture() const { return usesTexture_; }
    bool usesVertexColor() const { return usesVertexColor_; }
    bool writesDepth() const { return writesDepth_; }
    bool fogged() const { return fogged_; }
    bool transparent() const { return blend_ != ShaderBlend::Opaque; }

    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(std::string_view property) const;

private:
    friend struct ShaderTable;
    Shader() = default;

    std::string name_;
    int id_ = 0;
    ShaderLighting lighting_ = ShaderLighting::Lit;
    ShaderBlend blend_ = ShaderBlend::Opaque;
    ShaderCull cull_ = ShaderCull::Back;
    ShaderEffect effect_ = ShaderEffect::None;
    int renderQueue_ = RenderQueue::Geometry;
    bool castsShadows_ = true;
    bool receivesShadows_ = true;
    bool usesTexture_ = true;
    bool usesVertexColor_ = true;
    bool writesDepth_ = true;
    bool fogged_ = true;
    std::vector<ShaderProperty> properties_;
};

}  // namespace engine
