// Copies of a template share their meshes and materials, so the renderer can draw them together; an
// object that changes its look changes its own copy only.
#include "run/MainSceneFixture.h"

#include "engine/render/AssetLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderWorld.h"
#include "scenes/Roster.h"
#include "scenes/SharedAssets.h"

namespace sdtest {
namespace {

engine::MeshRenderer& ModelOf(engine::GameObject& character) {
    engine::Transform* model = character.transform().Find("Model");
    EXPECT_NE(model, nullptr);
    return *model->gameObject().GetComponent<engine::MeshRenderer>();
}

const engine::Mesh* MeshOf(engine::Renderer& r) {
    return r.gameObject().GetComponent<engine::MeshFilter>()->sharedMesh.get();
}

using SharedAssets = MainSceneFixture;

TEST_F(SharedAssets, CopiesOfACharacterShareMeshAndMaterial) {
    const engine::Mesh* previous = nullptr;
    for (const auto& t : scenes::Roster()) {
        SCOPED_TRACE(t.templateName);
        auto& a = ModelOf(*engine::GameObject::Instantiate(t.templateName));
        auto& b = ModelOf(*engine::GameObject::Instantiate(t.templateName));
        EXPECT_EQ(MeshOf(a), MeshOf(b));
        EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
        EXPECT_EQ(a.sharedMaterial(), scenes::SolidMaterial());
        EXPECT_NE(MeshOf(a), previous) << "every character keeps its own shape";
        previous = MeshOf(a);
    }
}

TEST_F(SharedAssets, EditingOnesOwnMaterialLeavesTheOtherCopyAlone) {
    auto& a = ModelOf(*engine::GameObject::Instantiate("Character_Hikari"));
    auto& b = ModelOf(*engine::GameObject::Instantiate("Character_Hikari"));
    a.material()->color = engine::Color{1, 0, 0, 1};
    a.material()->SetShader(engine::Shader::Find("Unlit/Color"));
    EXPECT_NE(a.sharedMaterial(), b.sharedMaterial());
    EXPECT_EQ(b.sharedMaterial(), scenes::SolidMaterial());
    EXPECT_EQ(scenes::SolidMaterial()->color, engine::Color::White());
    EXPECT_TRUE(scenes::SolidMaterial()->UsesShader("Standard"));
}

// The invincibility shader goes on the runner's own material: the scenery keeps its shaders, and the runner
// gets its own back when the star runs out.
TEST_F(SharedAssets, InvincibilityShaderChangesOnlyTheRunner) {
    StartAtOnce();
    engine::GameObject& train = lm->CurrentPlayableCharacters.front()->gameObject();
    auto& runner = ModelOf(train);
    std::vector<std::pair<engine::MeshRenderer*, std::string>> scenery;
    // The coupled car is the runner's too: it glows with the train.
    for (auto* r : engine::GameObject::FindObjectsOfType<engine::MeshRenderer>())
        if (r->transform().parent() != &train.transform() && r->sharedMaterial() &&
            r->sharedMaterial()->UsesShader("Standard"))
            scenery.emplace_back(r, "Standard");
    ASSERT_GT(scenery.size(), 10u);

    lm->ChangeInvincible(true);
    EXPECT_TRUE(runner.sharedMaterial()->UsesShader("Custom/GamingRGB"));
    for (auto& [r, shader] : scenery) EXPECT_TRUE(r->sharedMaterial()->UsesShader(shader)) << r->gameObject().name;
    EXPECT_TRUE(scenes::SolidMaterial()->UsesShader("Standard"));
    lm->ChangeInvincible(false);
    EXPECT_TRUE(runner.sharedMaterial()->UsesShader("Standard"));
}

TEST_F(SharedAssets, MainSceneDrawsItsSceneryInstanced) {
    StartAtOnce();
    Frames(2);
    const engine::RenderStats s = engine::RenderWorld::Get().CountFrame();
    // Track panels, patterns and scenery are copies of shared pieces, drawn together.
    EXPECT_GE(s.instancedDraws, 1);
    EXPECT_LT(s.drawCalls, 100);
    EXPECT_GT(s.instances, s.instancedDraws) << s.drawCalls << " draws";
}

}  // namespace
}  // namespace sdtest
