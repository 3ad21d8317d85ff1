/*
 * Builds small hazard templates by hand, one sound and one with a fault in each part, and compares
 * the checker's report with an exact list of lines. A second test moves the runner about and reads
 * the disc its BlobShadow draws. Both run on HazardScene, so the main scene is loaded with a run
 * in progress before either body starts.
 */
#include "HazardFixture.h"
#include "engine/physics/Rigidbody.h"

namespace sdtest {
namespace {

using Content = HazardScene;

TEST_F(Content, CheckReportsMissingTriggersLinksAndOverlapsNeverCrashing) {
    // The control case: each touchable part has a trigger and they stand 5 apart, so no expected
    // line names this template.
    engine::Engine::RegisterTemplate("Check_good", [] {
        auto* root = engine::GameObject::Create("Check_good");
        auto* o = engine::GameObject::Create("Rock", &root->transform());
        o->tag = "Enemy";
        o->AddComponent<engine::BoxCollider>()->isTrigger = true;
        scenes::AddObstacle(*o);
        auto* c = engine::GameObject::Create("Coin", &root->transform());
        c->transform().localPosition = {5, 0, 0};
        c->AddComponent<engine::SphereCollider>(0.5f)->isTrigger = true;
        scenes::AddCoin(*c);
        // Needs no collider, as it only gives the switch below something to link to.
        auto* bar = engine::GameObject::Create("Bar", &root->transform());
        bar->transform().localPosition = {10, 0, 0};
        auto* s = engine::GameObject::Create("Switch", &root->transform());
        s->transform().localPosition = {-5, 0, 0};
        s->AddComponent<engine::SphereCollider>(0.5f)->isTrigger = true;
        scenes::AddSwitch(*s, bar);
        return root;
    });
    engine::Engine::RegisterTemplate("Check_bad", [] {
        auto* root = engine::GameObject::Create("Check_bad");
        auto* solid = engine::GameObject::Create("Solid", &root->transform());
        solid->AddComponent<engine::BoxCollider>();  // not a trigger
        scenes::AddObstacle(*solid);
        scenes::AddStar(*engine::GameObject::Create("Star", &root->transform()));  // no collider at all
        auto* s = engine::GameObject::Create("Switch", &root->transform());
        s->transform().localPosition = {8, 0, 0};
        s->AddComponent<engine::SphereCollider>(0.5f)->isTrigger = true;
        scenes::AddSwitch(*s, nullptr);
        auto* tagged = engine::GameObject::Create("Tagged", &root->transform());
        tagged->transform().localPosition = {20, 0, 0};
        tagged->tag = "Enemy";
        tagged->AddComponent<engine::BoxCollider>()->isTrigger = true;  // tagged, but never made to hurt
        // Two boxes with centres 0.5 apart overlap. They share a name, so the report reads "Car:
        // overlaps obstacle Car", and the pair gives one line, not one for each car.
        for (float x : {30.0f, 30.5f}) {
            auto* car = engine::GameObject::Create("Car", &root->transform());
            car->transform().localPosition = {x, 0, 0};
            car->tag = "Enemy";
            car->AddComponent<engine::BoxCollider>()->isTrigger = true;
            scenes::AddObstacle(*car);
        }
        return root;
    });
    // The last name is never registered; it must come back as a problem of its own and not stop
    // the check.
    auto problems = scenes::CheckHazardTemplates({"Check_good", "Check_bad", "Check_missing"});
    std::vector<std::string> lines;
    for (auto& p : problems) lines.push_back(scenes::Describe(p));
    // The comparison is exact, order included. Within Check_bad the lines do not follow creation
    // order: Tagged is made after Star and Switch but is reported before them.
    const std::vector<std::string> expected = {
        "Check_bad: Solid: obstacle has a collider but no enabled trigger",
        "Check_bad: Tagged: part tagged \"Enemy\" does not hurt (no obstacle added)",
        "Check_bad: Star: star has no trigger collider",
        "Check_bad: Switch: switch has no linked object",
        "Check_bad: Car: overlaps obstacle Car: one touch would take both",
        "Check_missing: no such template",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(engine::GameObject::Find("Check_bad"), nullptr);  // the copies are gone again
}

TEST_F(Content, BlobShadowStaysOnTheGroundAndShrinksAsTheRunnerRises) {
    auto* shadow = Body()->GetComponent<BlobShadow>();
    ASSERT_NE(shadow, nullptr);
    engine::GameObject* disc = shadow->_disc.get();
    ASSERT_NE(disc, nullptr);
    // The disc is measured only after a frame has run, and this width is the baseline for the
    // shrink below.
    Frames(1);
    const float onGround = disc->transform().localScale.x;
    EXPECT_TRUE(disc->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_NEAR(disc->transform().position().y, shadow->Lift, 0.05f);
    // With gravity on, the runner would start to fall during the frame that is measured.
    Body()->GetComponent<engine::Rigidbody>()->useGravity = false;
    Body()->transform().SetPosition({0, 2.5f, 0});
    Frames(1);
    EXPECT_NEAR(disc->transform().position().y, shadow->Lift, 0.05f);  // still on the ground
    // Smaller, but only a little: it must still reach past the train's noses (see the jump's shadow test).
    EXPECT_LT(disc->transform().localScale.x, onGround * 0.95f);
    // Same height as before, so only the missing ground can account for the disc being hidden.
    Body()->transform().SetPosition({0, 2.5f, 40});  // no ground below
    Frames(1);
    EXPECT_FALSE(disc->GetComponent<engine::MeshRenderer>()->enabled());
}

}  // namespace
}  // namespace sdtest
