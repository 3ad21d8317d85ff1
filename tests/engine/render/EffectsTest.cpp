/*
 * Checks the two effects that change over time, trails and particle systems, by advancing them and
 * counting what is left. Trails are driven by engine frames, while particles are driven either by
 * frames or directly through Simulate. The tests follow each effect from its first points or
 * particles until nothing remains.
 */
#include "RenderFixture.h"

using namespace engine;

namespace {

using Trail = RenderFixture;

TEST_F(Trail, KeepsRecentPointsAndDrawsAStripThroughThem) {
    auto* runner = GameObject::Create("Runner");
    auto* trail = runner->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.05f;
    Camera* cam = MakeCamera("Main", {0, 0, -10});

    // A lane change: one unit sideways over ten frames.
    for (int i = 1; i <= 10; ++i) {
        // Each step of 0.1 is longer than the minimum distance of 0.05, so each frame adds a
        // point. Index 9 is the newest, at x = 1.
        runner->transform().localPosition = {0.1f * static_cast<float>(i), 0, 0};
        eng.Step(1.0 / 30);
    }
    EXPECT_EQ(trail->positionCount(), 10);
    EXPECT_NEAR(trail->GetPosition(9).x, 1.0f, 1e-5f);
    const Mesh* strip = trail->DrawMesh(*cam);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Validate(), "");
    EXPECT_EQ(strip->vertexCount(), 2u * 11u);  // the points and the runner itself
    EXPECT_EQ(strip->colors.front(), trail->startColor);

    // Standing still adds nothing; after `time` every point has faded off.
    eng.Run(5);
    EXPECT_EQ(trail->positionCount(), 10);
    eng.Run(20);
    EXPECT_LE(trail->positionCount(), 1);
    // While emitting, a trail may still hold one point. Only with emission off must it run empty,
    // and then there is no mesh to draw.
    trail->emitting = false;
    eng.Run(20);
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_EQ(trail->DrawMesh(*cam), nullptr);
}

TEST_F(Trail, DriftCarriesThePointsAwayWithTheWorld) {
    auto* runner = GameObject::Create("Runner");
    auto* trail = runner->AddComponent<TrailRenderer>();
    trail->time = 1;
    // The runner never moves. Drift carries the recorded points off until the gap passes 0.5 and a
    // new point is due, so the oldest one, index 0, is farthest away.
    trail->drift = {-30, 0, 0};
    trail->minVertexDistance = 0.5f;
    eng.Run(6);
    ASSERT_GE(trail->positionCount(), 2);
    EXPECT_LT(trail->GetPosition(0).x, -4.0f);
}

using Particles = RenderFixture;

TEST_F(Particles, ABurstPlaysOutAndTheEffectRemovesItself) {
    auto* effect = GameObject::Create("Smash");
    effect->transform().localPosition = {3, 1, 0};
    ParticleSystem* ps = nullptr;
    {
        BuildScope build;  // as a template copy: fields first, then it wakes and plays
        ps = effect->AddComponent<ParticleSystem>();
        // Each burst is a time and a count. The shortest lifetime, 0.4, outlasts the second burst
        // at 0.2, so the count then is 12 + 5 = 17.
        ps->bursts = {{0, 12}, {0.2f, 5}};
        ps->startLifetime = {0.4f, 0.6f};
        ps->startSpeed = 4;
        ps->duration = 0.5f;
        ps->stopAction = ParticleSystem::StopAction::Destroy;
    }
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);
    for (const auto& p : ps->particles()) EXPECT_LE(Distance(p.position, {3, 1, 0}), 0.5f + 1e-4f);

    eng.Run(7);  // past 0.2 s: the second burst
    EXPECT_EQ(ps->particleCount(), 17);
    // The raw pointer can't tell that its object is gone, so a Ref is taken while the effect still
    // exists.
    Ref<GameObject> alive(effect);
    eng.Run(40);
    EXPECT_FALSE(alive) << "the finished effect is destroyed";
}

TEST_F(Particles, StopEndsEmissionButLetsParticlesLiveOut) {
    auto* ps = GameObject::Create("Sparkle")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    ps->rateOverTime = 30;
    ps->startLifetime = 1;
    ps->Play();
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 15);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // This reaches 0.9 s, when even the oldest particle is younger than its lifetime of 1 s. The
    // next 0.7 s takes the youngest, born by 0.5 s, past that age too.
    ps->Simulate(0.4f);
    EXPECT_EQ(ps->particleCount(), 15);
    ps->Simulate(0.7f);
    EXPECT_FALSE(ps->IsAlive());
}

}  // namespace
