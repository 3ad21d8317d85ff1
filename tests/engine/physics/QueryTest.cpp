/*
 * Checks ray queries against 3D and 2D colliders, the arithmetic of Bounds, and how an object's
 * bounds are chosen from its colliders or its renderer. No test here steps the engine, so queries
 * have to see new colliders, moved transforms and changed flags as soon as they are set. Expected
 * distances follow from slabs placed by their top face, with rays cast straight down on them. The
 * renderer bounds provider is set through static calls, so the test that replaces it also puts the
 * default back.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ObjectBounds.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ProcessState::ResetAll(); }
    // A slab whose top face lies at y = top.
    GameObject* Slab(const char* name, float top, int layer) {
        GameObject* g = GameObject::Create(name);
        g->layer = layer;
        // The box is 1 high, so its centre goes half a unit below the top: top = 2 gives a slab
        // from 1 to 2.
        g->transform().localPosition = {0, top - 0.5f, 0};
        g->AddComponent<BoxCollider>(Vec3{10, 1, 10});
        return g;
    }
    Engine eng;
};

TEST_F(QueryTest, RayDownFindsTheNearestColliderOnTheMaskedLayers) {
    Slab("Ground", 0, LayerMask::Ground);
    GameObject* shelf = Slab("Shelf", 2, LayerMask::Default);
    const uint32_t ground = LayerMask::GetMask({"Ground"});

    // The shelf's top at 2 is nearer, but its layer is off the mask, so the ray goes on to y = 0.
    auto hit = Physics::Raycast({1, 5, 1}, {0, -1, 0}, 50, ground);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Ground");
    EXPECT_FLOAT_EQ(hit->distance, 5);
    EXPECT_EQ(hit->normal, Vec3(0, 1, 0));
    EXPECT_NEAR(hit->point.y, 0, 1e-5f);

    // The distance stays in world units: 5 - 2 = 3, not the 1.5 that counting in lengths of this
    // direction would give.
    auto any = Physics::Raycast({1, 5, 1}, {0, -2, 0}, 50);  // direction need not be unit length
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider->name(), "Shelf");
    EXPECT_FLOAT_EQ(any->distance, 3);

    EXPECT_FALSE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, 4.9f, ground)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::Raycast({1, 5, 1}, {0, 1, 0}, 50)) << "pointing away";
    EXPECT_FALSE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, 50, LayerMask::GetMask({"UI"})));

    // Ground was created first, so this order shows that the hits are sorted by distance, nearest
    // first.
    auto all = Physics::RaycastAll({1, 5, 1}, {0, -1, 0}, 50);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->name(), "Shelf");
    EXPECT_EQ(all[1].collider->name(), "Ground");

    shelf->SetActive(false);
    any = Physics::Raycast({1, 5, 1}, {0, -1, 0}, 50);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider->name(), "Ground") << "inactive colliders are not hit";
}

TEST_F(QueryTest, RayStartingInsideAColliderPassesThroughIt) {
    Slab("Ground", 0, LayerMask::Ground);
    GameObject* body = GameObject::Create("Body");
    body->transform().localPosition = {0, 1, 0};
    body->AddComponent<BoxCollider>(Vec3{1, 2, 1});
    // The body spans 0 to 2, so its bottom face and the ground are both 1 away. Only the name
    // shows that the ray ignored the box it started in, on the way out as well.
    auto hit = Physics::Raycast({0, 1, 0}, {0, -1, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Ground");
    EXPECT_FLOAT_EQ(hit->distance, 1);
}

TEST_F(QueryTest, TriggersAreHitUnlessTheQueryOrTheWorldSaysOtherwise) {
    Slab("Ground", 0, LayerMask::Default);
    GameObject* zone = Slab("Zone", 3, LayerMask::Default);
    zone->GetComponent<Collider>()->isTrigger = true;
    EXPECT_EQ(Physics::Raycast({0, 9, 0}, {0, -1, 0})->collider->name(), "Zone");
    EXPECT_EQ(Physics::Raycast({0, 9, 0}, {0, -1, 0}, kInfinity, LayerMask::Everything, QueryTriggerInteraction::Ignore)
                  ->collider->name(),
              "Ground");
    // The world's flag decides only for queries that leave the trigger argument at its default; an
    // explicit Ignore or Collide overrides it.
    PhysicsWorld::Get().queriesHitTriggers = false;
    EXPECT_EQ(Physics::Raycast({0, 9, 0}, {0, -1, 0})->collider->name(), "Ground");
    auto forced =
        Physics::Raycast({0, 9, 0}, {0, -1, 0}, kInfinity, LayerMask::Everything, QueryTriggerInteraction::Collide);
    EXPECT_EQ(forced->collider->name(), "Zone");
}

TEST_F(QueryTest, RayHitsASphereOnItsSurface) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().localPosition = {0, 0, 10};
    ball->transform().localScale = {2, 2, 2};
    ball->AddComponent<SphereCollider>(0.5f);
    // The scale of 2 makes the radius 1, so the near surface is at 10 - 1 = 9, and a ray 1.01 off
    // the axis just misses.
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9, 1e-5f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-5f);
    EXPECT_FALSE(Physics::Raycast({1.01f, 0, 0}, {0, 0, 1}));
}

TEST_F(QueryTest, FlatRayMeetsOnlyFlatColliders) {
    GameObject* floor = GameObject::Create("Floor");
    floor->layer = LayerMask::Ground;
    floor->transform().localPosition = {0, -1, 25};  // depth plays no part
    floor->AddComponent<BoxCollider2D>(Vec2{20, 2});
    Slab("Solid", 5, LayerMask::Ground);  // a 3D collider right in the way
    const uint32_t ground = LayerMask::GetMask({"Ground"});

    // The floor's top is at -1 + 1 = 0, so the distance is 10 and the fraction 10 / 20. The 3D
    // slab is on the same layer with its top at 5 and would be hit first if the two worlds mixed.
    RaycastHit2D hit = Physics2D::Raycast({3, 10}, {0, -1}, 20, ground);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Floor");
    EXPECT_FLOAT_EQ(hit.distance, 10);
    EXPECT_FLOAT_EQ(hit.fraction, 0.5f);
    EXPECT_NEAR(hit.point.y, 0, 1e-5f);
    EXPECT_EQ(hit.normal, Vec2(0, 1));

    EXPECT_FALSE(Physics2D::Raycast({3, 10}, {0, -1}, 9.5f, ground));
    EXPECT_FALSE(Physics2D::Raycast({3, 10}, {0, -1}, 20, LayerMask::GetMask({"Default"})));

    // From inside: a hit at the origin, facing back along the ray.
    RaycastHit2D inside = Physics2D::Raycast({3, -1}, {0, 1}, 20, ground);
    // A 3D ray skips a collider it starts in, but the flat query reports it at distance 0.
    ASSERT_TRUE(inside);
    EXPECT_FLOAT_EQ(inside.distance, 0);
    EXPECT_EQ(inside.point, Vec2(3, -1));
    EXPECT_EQ(inside.transform(), &floor->transform());
}

TEST(BoundsTest, EdgesCountAsInsideAndEncapsulateGrowsBothWays) {
    Bounds a({0, 0, 0}, {2, 2, 2});
    // Bounds takes a centre and a full size, so a spans -1 to 1. This box starts exactly at x = 1
    // and the next one at 1.01.
    Bounds touching({2, 0, 0}, {2, 2, 2});
    Bounds apart({2.01f, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(a.Intersects(touching));
    EXPECT_FALSE(a.Intersects(apart));
    EXPECT_TRUE(a.Contains({1, 1, 1}));
    EXPECT_FALSE(a.Contains({1, 1, 1.001f}));

    Bounds b = a;
    b.Encapsulate(Vec3{5, -3, 0});
    EXPECT_EQ(b.min(), Vec3(-1, -3, -1));
    EXPECT_EQ(b.max(), Vec3(5, 1, 1));
    b.Encapsulate(Bounds({0, 0, -4}, {1, 1, 1}));
    EXPECT_EQ(b.min().z, -4.5f);

    Bounds grown = a;
    // Expand adds to the full size, not to each side: 2 + 4 = 6, which makes the extents 3.
    grown.Expand(4);
    EXPECT_EQ(grown.extents, Vec3(3, 3, 3));
}

TEST_F(QueryTest, ObjectBoundsPreferThe3DColliderThenThe2DOneThenTheRenderer) {
    GameObject* g = GameObject::Create("Thing");
    g->transform().localPosition = {10, 0, 0};
    g->transform().localScale = {2, 1, 1};

    // Returning false means that the object has no renderer bounds. The 9 x 9 x 9 answer differs
    // from both colliders' sizes, so each result below shows which source supplied it.
    ObjectBounds::SetRendererBoundsProvider([](const GameObject& o, Bounds& out) {
        if (o.name != "Thing") return false;
        out = Bounds(o.transform().position(), {9, 9, 9});
        return true;
    });
    EXPECT_EQ(ObjectBounds::Of(*g)->size(), Vec3(9, 9, 9));
    // The 2D box now takes precedence; its width is scaled to 1 * 2 = 2 and its depth is 0.
    g->AddComponent<BoxCollider2D>(Vec2{1, 3});
    EXPECT_EQ(ObjectBounds::Of(*g)->size(), Vec3(2, 3, 0));
    // Scale applies to the offset as well as the size: the centre lands at 10 + 1 * 2 = 12 and the
    // width is 3 * 2 = 6.
    auto* box = g->AddComponent<BoxCollider>(Vec3{3, 1, 1}, Vec3{1, 0, 0});
    box->SetEnabled(false);  // geometry, enabled or not
    Bounds b = *ObjectBounds::Of(*g);
    EXPECT_EQ(b.center, Vec3(12, 0, 0));
    EXPECT_EQ(b.size(), Vec3(6, 1, 1));
    EXPECT_EQ(ObjectBounds::Of(*g, BoundsSource::Renderer)->size(), Vec3(9, 9, 9));

    // Without a provider there is no renderer answer, which comes back as an empty result, just as
    // for an object with no bounds at all.
    ObjectBounds::SetRendererBoundsProvider(nullptr);
    EXPECT_FALSE(ObjectBounds::Of(*g, BoundsSource::Renderer));
    EXPECT_FALSE(ObjectBounds::Of(*GameObject::Create("Empty")));
    ObjectBounds::ResetRendererBoundsProvider();
}

TEST_F(QueryTest, RendererBoundsComeFromTheRenderModuleByDefault) {
    GameObject* g = GameObject::Create("Tree");
    g->transform().localPosition = {0, 2, -4};
    g->transform().localScale = {1, 4, 1};
    g->AddComponent<MeshFilter>(MeshBuilder::Box({2, 1, 2}));
    g->AddComponent<MeshRenderer>();
    auto b = ObjectBounds::Of(*g);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->center, Vec3(0, 2, -4));
    EXPECT_NEAR(b->size().y, 4, 1e-5f);
    EXPECT_NEAR(b->size().x, 2, 1e-5f);
}

TEST_F(QueryTest, HierarchyBoundsEncloseActiveChildren) {
    GameObject* root = GameObject::Create("Pattern");
    root->transform().localPosition = {100, 0, 0};
    auto child = [&](const char* name, Vec3 at) {
        GameObject* c = GameObject::Create(name, &root->transform());
        c->transform().localPosition = at;
        c->AddComponent<BoxCollider>();
        return c;
    };
    child("Left", {-3, 0, 0});
    child("Right", {3, 0, 0});
    child("Far", {0, 0, 20})->SetActive(false);
    // The active children sit at x = 97 and 103, so their boxes run from 96.5 to 103.5, a width of
    // 7. Including inactive children adds the one at z = 20 and stretches the depth from -0.5 to
    // 20.5, which is 21.
    Bounds b = *ObjectBounds::OfHierarchy(*root);
    EXPECT_EQ(b.center, Vec3(100, 0, 0));
    EXPECT_EQ(b.size(), Vec3(7, 1, 1));
    EXPECT_EQ(ObjectBounds::OfHierarchy(*root, BoundsSource::Any, true)->size().z, 21);
}

}  // namespace
