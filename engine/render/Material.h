#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// How a surface is drawn: a shader and the values of its properties. Materials are shared by the renderers
// that use them; Renderer::materials() gives a renderer copies of its own before they are changed.
//
// "_Color" is `color`, "_MainTex" is `mainTexture` (with `mainTextureOffset` and `mainTextureScale`); every
// other property is kept by name. Reading a property that was never set gives the shader's default, else 0.
class Material {
public:
    // A material always has a shader: given none, it takes the error shader (and logs).
    explicit Material(const Shader* shader, std::string name = {});
    // By shader name, e.g. Material::Create("Standard", colour).
    static std::shared_ptr<Material> Create(std::string_view shaderName, Color color = Color::White(),
                                            std::string name = {});
    // An independent copy ("<name> (Instance)"): changing one leaves the other as it was.
    static std::shared_ptr<Material> Instantiate(const Material& source);

    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};

    const Shader* shader() const { return shader_; }
    // Null keeps the current shader (and logs): a surface never loses the way it is drawn.
    void SetShader(const Shader* shader);
    // The shader's name is this text.
    bool UsesShader(std::string_view shaderName) const { return shader_->name() == shaderName; }

    // The material's own queue, or the shader's while none is set (-1).
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetVector(std::string_view property, Vec4 value);
    Vec4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    // The shader declares it, or a value was set on this material.
    bool HasProperty(std::string_view property) const;

    // Every value set by name, for a backend to upload.
    template <class T>
    using Values = std::vector<std::pair<std::string, T>>;
    const Values<float>& floats() const { return floats_; }
    const Values<Color>& colors() const { return colors_; }
    const Values<Vec4>& vectors() const { return vectors_; }
    const Values<std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    const Shader* shader_;
    int renderQueue_ = -1;
    Values<float> floats_;
    Values<Color> colors_;
    Values<Vec4> vectors_;
    Values<std::shared_ptr<Texture>> textures_;
    Values<Vec2> textureOffsets_;
};

}  // namespace engine
