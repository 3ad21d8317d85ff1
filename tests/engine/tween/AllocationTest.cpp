/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * count allocations while a flag is on, then checks that advancing running tweens allocates
 * nothing. The test creates its tweens and runs a few frames first, and switches counting on just
 * around the calls to Advance.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

// Counts heap allocations of this test program while `gCounting` is on.
namespace {
bool gCounting = false;
long gAllocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (gCounting) ++gAllocations;
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

TEST(TweenAllocationTest, RunningTweensAllocateNothingPerFrame) {
    Engine eng;
    std::vector<int> counters(40, 0);
    Color tint;
    for (int i = 0; i < 40; ++i) {
        GameObject* g = GameObject::Create("Thing");
        TweenLocalPosition(g->transform(), {float(i), 1, 0}, 0.5f + 0.01f * i).SetLoops(-1, LoopType::Yoyo);
        TweenScale(g->transform(), 2.0f, 0.3f).SetLoops(-1);
        TweenInt(0, 500, [&counters, i](int v) { counters[i] = v; }, 0.4f + 0.02f * i);  // these finish meanwhile
    }
    TweenColor(Color::Clear(), Color::White(), [&](Color c) { tint = c; }, 1).SetLoops(-1, LoopType::Yoyo);
    int ticks = 0;
    TweenSequence s = MakeSequence();
    s.AppendCallback([&] { ++ticks; })
        .Append(TweenFloat(0, 1, [](float) {}, 0.2f))
        .AppendInterval(0.1f)
        .SetLoops(-1, LoopType::Yoyo);
    // These frames run uncounted, so what the tweens allocate on starting stays out of the result.
    eng.Run(3);

    gCounting = true;
    gAllocations = 0;
    // 60 steps of 1/30 s make 2 s. The integer tweens last 0.4 to 1.18 s, so finishing and
    // removing them is measured too.
    for (int f = 0; f < 60; ++f) TweenManager::Get().Advance(1.0f / 30, 1.0f / 30);
    // Counting must stop before the checks, since the test framework may allocate.
    gCounting = false;

    EXPECT_EQ(gAllocations, 0);
    EXPECT_EQ(counters[0], 500);
    EXPECT_GT(ticks, 3);
}

}  // namespace
