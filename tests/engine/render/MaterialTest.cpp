/*
 * Checks shader lookup, the split between shared materials and a renderer's own copies, named
 * material properties, and texture pixels. Shaders are found by exact name, and a material holds
 * one even when a lookup fails. Renderers start from a shared material and get a private copy once
 * their own is asked for, so the tests change the copy and then look at the original.
 */
#include "RenderFixture.h"

using namespace engine;

namespace {

using ShaderLookup = RenderFixture;

TEST_F(ShaderLookup, FindsEveryNameTheGameAsksForAndRefusesOthers) {
    for (const char* name : {"Standard", "Custom/GamingRGB", "Unlit/UnlitShadow", "Unlit/Color", "UI/Default",
                             "Sprites/Default", "Particles/Standard Unlit", "Custom/Water", "Hidden/BlitCopy"}) {
        const Shader* s = Shader::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->name(), name);
        EXPECT_EQ(Shader::Find(name), s) << "one shader per name";
    }
    EXPECT_TRUE(warnings.empty());

    EXPECT_EQ(Shader::Find("Custom/NoSuchShader"), nullptr);
    // Names are case sensitive, and each failed lookup adds its own warning.
    EXPECT_EQ(Shader::Find("standard"), nullptr);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Custom/NoSuchShader"), std::string::npos);
}

TEST_F(ShaderLookup, AMaterialNeverLosesItsShader) {
    // A null shader is handled in two ways: a new material falls back to the error shader, while
    // an existing one keeps the shader it had.
    Material fromMissing(Shader::Find("Nope"));
    EXPECT_EQ(fromMissing.shader(), Shader::ErrorShader());

    auto m = Material::Create("Standard");
    m->SetShader(Shader::Find("Also/Missing"));
    EXPECT_TRUE(m->UsesShader("Standard"));
}

using MaterialInstances = RenderFixture;

// The invincibility look swaps the runner's shaders; the template's other copies must keep theirs.
TEST_F(MaterialInstances, ARenderersOwnCopiesLeaveTheSharedMaterialAlone) {
    auto shared = Material::Create("Standard", Color(0.2f, 0.4f, 0.6f, 1), "Body");
    shared->SetFloat("_Glossiness", 0.7f);
    auto* a = MakeBox("A", {})->GetComponent<MeshRenderer>();
    auto* b = MakeBox("B", {})->GetComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // Asking for materials() is what makes the private copies, so the swap lands on those. Going
    // through sharedMaterials() before this would reach the object that the other renderer also
    // uses.
    for (const auto& m : a->materials())
        if (m->UsesShader("Standard")) m->SetShader(Shader::Find("Custom/GamingRGB"));
    a->material()->color = Color::Black();
    a->material()->SetFloat("_Speed", 3);

    EXPECT_TRUE(a->sharedMaterials()[0]->UsesShader("Custom/GamingRGB"));
    EXPECT_EQ(a->sharedMaterials()[0]->name, "Body (Instance)");
    EXPECT_FLOAT_EQ(a->material()->GetFloat("_Glossiness"), 0.7f);  // copied with the rest
    EXPECT_TRUE(shared->UsesShader("Standard"));
    EXPECT_EQ(shared->color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Asking again hands out the same copy, not a copy of the copy.
    Material* first = a->material();
    EXPECT_EQ(a->materials()[0].get(), first);
    // A new shared material replaces the copy and is copied afresh when asked for.
    a->SetSharedMaterial(shared);
    EXPECT_NE(a->material(), shared.get());
    // The new copy is made from the shared material, so the earlier shader swap is gone with the
    // old copy.
    EXPECT_TRUE(a->material()->UsesShader("Standard"));
}

TEST_F(MaterialInstances, NamedPropertiesFallBackToTheShadersDefaults) {
    auto m = Material::Create("Custom/Water");
    EXPECT_FLOAT_EQ(m->GetFloat("_FlowSpeedY"), 0);
    m->SetFloat("_FlowSpeedY", 2.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_FlowSpeedY"), 2.5f);
    EXPECT_TRUE(m->HasProperty("_FlowSpeedY"));
    EXPECT_FALSE(m->HasProperty("_Unknown"));
    // An unknown property reads as 0, just like a known one whose default is 0. HasProperty is the
    // way to tell them apart.
    EXPECT_FLOAT_EQ(m->GetFloat("_Unknown"), 0);

    auto gaming = Material::Create("Custom/GamingRGB");
    EXPECT_FLOAT_EQ(gaming->GetFloat("_Speed"), 1);

    // "_Color" and "_MainTex" are the plain fields.
    m->SetColor("_Color", Color(1, 0, 0, 1));
    EXPECT_EQ(m->color, Color(1, 0, 0, 1));
    m->mainTextureOffset = {0.25f, 0.5f};
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vec2(0.25f, 0.5f));
    auto tex = std::make_shared<Texture2D>(4, 2, Color(0, 1, 0, 1));
    m->SetTexture("_MainTex", tex);
    EXPECT_EQ(m->mainTexture, tex);
}

TEST(Texture2DPixels, RowsCountFromTheBottomAndEdgesClamp) {
    Texture2D t(3, 2, Color::Clear());
    const uint64_t before = t.version();
    t.SetPixel(2, 1, Color(1, 0, 0, 1));
    // Writes outside are dropped while reads outside clamp. Had this write been clamped, it would
    // have turned pixel (2, 1) white and the checks below would fail.
    t.SetPixel(5, 5, Color::White());  // outside: ignored
    t.Apply();
    EXPECT_GT(t.version(), before);
    EXPECT_EQ(t.GetPixel(2, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(9, 9), Color(1, 0, 0, 1));
    // Four bytes per pixel, row after row: (1 * 3 + 2) * 4 = 20 is the red byte of pixel (2, 1).
    EXPECT_EQ(t.pixels()[(1 * 3 + 2) * 4], 255);
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
}

}  // namespace
