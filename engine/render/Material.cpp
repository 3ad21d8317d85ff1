/*
 * Keeps a material's shader and its property values, and resolves each read. The setters send
 * "_Color" and "_MainTex" to the public fields and put other names in one list per type through
 * Store. The float, colour and vector getters try the material's own value, then the shader's
 * declared default, then a zero value. They can use the shader without a check because the
 * constructor and SetShader both refuse to leave it null.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";

template <class T>
const T* Lookup(const Material::Values<T>& values, std::string_view key) {
    // A linear scan. The pointer it returns goes into the vector, so it holds only until the next
    // Store to that list.
    for (const auto& [k, v] : values)
        if (k == key) return &v;
    return nullptr;
}

template <class T>
void Store(Material::Values<T>& values, std::string_view key, T value) {
    // Overwriting in place keeps each name at most once per list, so Lookup's first match is the
    // only one.
    for (auto& [k, v] : values)
        if (k == key) {
            v = std::move(value);
            return;
        }
    values.emplace_back(std::string(key), std::move(value));
}

}  // namespace

Material::Material(const Shader* shader, std::string materialName) : name(std::move(materialName)), shader_(shader) {
    if (!shader_) {
        Debug::LogError("Material '" + name + "' was given no shader; drawing it with the error shader");
        shader_ = Shader::ErrorShader();
    }
    // The shader's declared colour replaces the white default; a shader without "_Color" leaves it
    // white.
    if (const ShaderProperty* p = shader_->FindProperty(kColor)) color = p->defaultColor;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, Color color, std::string materialName) {
    auto m = std::make_shared<Material>(Shader::Find(shaderName), std::move(materialName));
    // Set after construction, so it overrides the shader's default colour even when the caller
    // leaves the argument at white.
    m->color = color;
    return m;
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
    // Values are copied, but textures are shared pointers, so both materials still refer to the
    // same texture objects.
    auto m = std::make_shared<Material>(source);
    m->name = source.name + " (Instance)";
    return m;
}

void Material::SetShader(const Shader* shader) {
    if (!shader) {
        Debug::LogWarning("Material '" + name + "': no shader given, keeping '" + shader_->name() + "'");
        return;
    }
    // Values, colour and queue set earlier stay as they are; the new shader's defaults show only
    // for names with no stored value.
    shader_ = shader;
}

void Material::SetFloat(std::string_view property, float value) { Store(floats_, property, value); }

float Material::GetFloat(std::string_view property) const {
    if (const float* v = Lookup(floats_, property)) return *v;
    if (const ShaderProperty* p = shader_->FindProperty(property)) return p->defaultFloat;
    return 0;
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == kColor) {
        color = value;
        return;
    }
    Store(colors_, property, value);
}

Color Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    if (const Color* v = Lookup(colors_, property)) return *v;
    if (const ShaderProperty* p = shader_->FindProperty(property)) return p->defaultColor;
    return Color::Clear();
}

void Material::SetVector(std::string_view property, Vec4 value) { Store(vectors_, property, value); }

Vec4 Material::GetVector(std::string_view property) const {
    if (const Vec4* v = Lookup(vectors_, property)) return *v;
    if (const ShaderProperty* p = shader_->FindProperty(property)) return p->defaultVector;
    return {};
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == kMainTex) {
        mainTexture = std::move(texture);
        return;
    }
    Store(textures_, property, std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (property == kMainTex) return mainTexture;
    // A texture stored as null is found here and returned as null, and an unknown name ends the
    // same way, since no shader default is consulted.
    if (const auto* v = Lookup(textures_, property)) return *v;
    return nullptr;
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    if (property == kMainTex) {
        mainTextureOffset = offset;
        return;
    }
    Store(textureOffsets_, property, offset);
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    if (property == kMainTex) return mainTextureOffset;
    if (const Vec2* v = Lookup(textureOffsets_, property)) return *v;
    return {};
}

bool Material::HasProperty(std::string_view property) const {
    if (shader_->FindProperty(property)) return true;
    return Lookup(floats_, property) || Lookup(colors_, property) || Lookup(vectors_, property) ||
           Lookup(textures_, property);
}

}  // namespace engine
