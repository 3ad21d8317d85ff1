/*
 * Builds the table of built-in shaders and answers lookups by name. The first query constructs the
 * table, whose constructor adds each shader and overrides only the fields that differ from the
 * defaults in Shader. Nothing is added or changed afterwards, so the const pointers handed out
 * stay good while the table lives. Property lookups then work on one shader's own list.
 */
#include "engine/render/Shader.h"

#include <deque>

#include "engine/core/Log.h"

namespace engine {

struct ShaderTable {
    std::deque<Shader> shaders;  // a deque: pointers to its elements stay put

    Shader& Add(std::string name) {
        // Shader's constructor is private and open to this friend struct only, so the element is
        // made here and moved in; emplace_back() would construct it inside the library and not
        // compile.
        shaders.push_back(Shader());
        Shader& s = shaders.back();
        // Taken after the push, so ids count from 1 in the order of the Add calls: "Standard" is
        // 1, "Custom/GamingRGB" 2. Reordering the calls changes the ids, and with them any sort by
        // id.
        s.id_ = static_cast<int>(shaders.size());
        s.name_ = std::move(name);
        return s;
    }
    static ShaderProperty Float(std::string n, float v) { return {std::move(n), ShaderPropertyType::Float, v, {}, {}}; }
    static ShaderProperty Col(std::string n, Color c) { return {std::move(n), ShaderPropertyType::Color, 0, c, {}}; }
    static ShaderProperty Tex(std::string n) { return {std::move(n), ShaderPropertyType::Texture, 0, {}, {}}; }

    // Sets the fields that go together for a blended surface. Culling is left alone, so a shader
    // that should show both faces turns it off itself; "Unlit/Transparent" does not and keeps
    // Back.
    static void Transparent(Shader& s, ShaderBlend blend) {
        s.blend_ = blend;
        s.renderQueue_ = RenderQueue::Transparent;
        s.writesDepth_ = false;
        s.castsShadows_ = false;
        s.receivesShadows_ = false;
    }

    ShaderTable() {
        const auto color = Col("_Color", Color::White());
        const auto mainTex = Tex("_MainTex");

        // Takes every default: lit, opaque, back faces culled, Geometry queue, casting and
        // receiving shadows.
        Shader& standard = Add("Standard");
        standard.properties_ = {color, mainTex, Float("_Glossiness", 0.5f), Float("_Metallic", 0),
                                Col("_EmissionColor", Color::Black())};

        Shader& gaming = Add("Custom/GamingRGB");
        gaming.effect_ = ShaderEffect::HueCycle;
        gaming.properties_ = {color, mainTex, Float("_Speed", 1), Float("_Saturation", 0.8f),
                              Float("_Brightness", 1)};

        Shader& unlitShadow = Add("Unlit/UnlitShadow");
        // Only the lighting changes. The shadow flags keep their default of true, which is what
        // sets this apart from the plain unlit shaders below.
        unlitShadow.lighting_ = ShaderLighting::Unlit;
        unlitShadow.properties_ = {color, mainTex, Float("_ShadowStrength", 0.5f)};

        Shader& unlitColor = Add("Unlit/Color");
        unlitColor.lighting_ = ShaderLighting::Unlit;
        unlitColor.usesTexture_ = false;
        unlitColor.receivesShadows_ = false;
        unlitColor.castsShadows_ = false;
        unlitColor.properties_ = {color};

        Shader& unlitTexture = Add("Unlit/Texture");
        unlitTexture.lighting_ = ShaderLighting::Unlit;
        unlitTexture.receivesShadows_ = false;
        unlitTexture.castsShadows_ = false;
        unlitTexture.properties_ = {color, mainTex};

        Shader& unlitTransparent = Add("Unlit/Transparent");
        unlitTransparent.lighting_ = ShaderLighting::Unlit;
        Transparent(unlitTransparent, ShaderBlend::AlphaBlend);
        unlitTransparent.properties_ = {color, mainTex};

        Shader& ui = Add("UI/Default");
        ui.lighting_ = ShaderLighting::Unlit;
        Transparent(ui, ShaderBlend::AlphaBlend);
        ui.cull_ = ShaderCull::Off;
        // Fog is on by default; without this line the UI would be fogged as sprites and particles
        // are.
        ui.fogged_ = false;
        ui.properties_ = {color, mainTex};

        Shader& sprites = Add("Sprites/Default");
        sprites.lighting_ = ShaderLighting::Unlit;
        Transparent(sprites, ShaderBlend::AlphaBlend);
        sprites.cull_ = ShaderCull::Off;
        sprites.properties_ = {color, mainTex};

        Shader& particles = Add("Particles/Standard Unlit");
        particles.lighting_ = ShaderLighting::Unlit;
        Transparent(particles, ShaderBlend::AlphaBlend);
        particles.cull_ = ShaderCull::Off;
        particles.properties_ = {color, mainTex};

        Shader& additive = Add("Particles/Additive");
        additive.lighting_ = ShaderLighting::Unlit;
        Transparent(additive, ShaderBlend::Additive);
        additive.cull_ = ShaderCull::Off;
        additive.properties_ = {color, mainTex};

        Shader& water = Add("Custom/Water");
        water.effect_ = ShaderEffect::UVFlow;
        // Blending and queue stay at their defaults, so water counts as opaque and writes depth.
        // Both flow speeds default to 0, which leaves the texture still until a material sets
        // them.
        water.castsShadows_ = false;
        water.properties_ = {color, mainTex, Float("_FlowSpeedX", 0), Float("_FlowSpeedY", 0)};

        Shader& blit = Add("Hidden/BlitCopy");
        blit.lighting_ = ShaderLighting::Unlit;
        blit.effect_ = ShaderEffect::Blit;
        blit.cull_ = ShaderCull::Off;
        blit.writesDepth_ = false;
        blit.castsShadows_ = false;
        blit.receivesShadows_ = false;
        blit.usesVertexColor_ = false;
        blit.fogged_ = false;
        // Set by hand rather than through Transparent(), because the blend must stay Opaque for a
        // plain copy; transparent() is therefore false even in this late queue.
        blit.renderQueue_ = RenderQueue::Overlay;
        blit.properties_ = {mainTex};

        Shader& error = Add("Hidden/InternalErrorShader");
        error.lighting_ = ShaderLighting::Unlit;
        // Has no property list, so FindProperty() gives null for every name.
        error.effect_ = ShaderEffect::Error;
        error.usesTexture_ = false;
        error.usesVertexColor_ = false;
        error.receivesShadows_ = false;
    }

    static ShaderTable& Get() {
        // Built on the first call, so static initialisers in other files can look up shaders
        // whatever order they run in.
        static ShaderTable table;
        return table;
    }
};

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : ShaderTable::Get().shaders)
        if (s.name_ == name) return &s;
    Debug::LogWarning("Shader '" + std::string(name) + "' not found");
    return nullptr;
}

const Shader* Shader::ErrorShader() {
    // Searched once and kept; the constructor always adds this name, so the result is not null.
    static const Shader* error = Find("Hidden/InternalErrorShader");
    return error;
}

std::vector<std::string_view> Shader::BuiltinNames() {
    std::vector<std::string_view> names;
    // The views point into the table's own strings, so they copy no text and stay valid as long as
    // the table.
    for (const Shader& s : ShaderTable::Get().shaders) names.emplace_back(s.name_);
    return names;
}

const ShaderProperty* Shader::FindProperty(std::string_view property) const {
    for (const ShaderProperty& p : properties_)
        if (p.name == property) return &p;
    return nullptr;
}

}  // namespace engine
