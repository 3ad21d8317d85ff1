/*
 * Follows one shadow sprite as its owner stands on the ground, rises, leaves the ray's reach and
 * comes back. The shadow component makes the sprite from a registered template, so the template
 * and the ground are set up first, and a frame is run after each move before the sprite is read.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "reserve/Shadow.h"

namespace {

using namespace Trevik::Kelvor;

TEST(Shadow2D, HiddenWithoutGroundShiftedAndShrunkWithHeight) {
    engine::ProcessState::ResetAll();
    engine::Engine eng;
    engine::Engine::RegisterTemplate("ShadowSprite", [] {
        auto* g = engine::GameObject::Create("ShadowSprite");
        // The renderer is needed because the shadow is hidden by switching it off.
        g->AddComponent<engine::MeshRenderer>();
        return g;
    });
    auto* ground = engine::GameObject::Create("Ground");
    ground->layer = engine::LayerMask::Ground;
    // One unit high and shifted down by half, so the ground's surface lies at y = 0.
    ground->AddComponent<engine::BoxCollider2D>(engine::Vec2{100, 1}, engine::Vec2{0, -0.5f});
    auto* owner = engine::GameObject::Create("Owner");
    // The owner's box is one unit high, so a centre at 0.5 puts its lower edge on the surface.
    owner->transform().SetPosition({0, 0.5f, 0});
    owner->AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1});
    auto* s = owner->AddComponent<Shadow>();
    s->ShadowTemplate = "ShadowSprite";
    s->GroundMask = engine::LayerMask::Bit(engine::LayerMask::Ground);
    eng.Run(1);
    engine::GameObject* sprite = s->_shadow.get();
    ASSERT_NE(sprite, nullptr);
    // Standing on the ground: h = 0, no shift, scale 1 / 1.
    EXPECT_NEAR(sprite->transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(sprite->transform().localScale.x, 1, 1e-4f);
    owner->transform().SetPosition({0, 2.5f, 0});  // 2 above: h = -2
    eng.Run(1);
    // At h = -2 the sprite has moved 0.6 to the left and is drawn at half size, while its y stays
    // on the surface.
    EXPECT_NEAR(sprite->transform().position().x, -0.6f, 1e-3f);
    EXPECT_NEAR(sprite->transform().localScale.x, 0.5f, 1e-3f);
    EXPECT_NEAR(sprite->transform().position().y, 0, 1e-3f);
    owner->transform().SetPosition({0, 40, 0});  // beyond the ray
    eng.Run(1);
    EXPECT_FALSE(sprite->GetComponent<engine::MeshRenderer>()->enabled());
    owner->transform().SetPosition({0, 0.5f, 0});
    eng.Run(1);
    // The same sprite pointer is read throughout: the object lives on while hidden and is shown
    // again once ground is found.
    EXPECT_TRUE(sprite->GetComponent<engine::MeshRenderer>()->enabled());
}

}  // namespace
