#include <gtest/gtest.h>

#include <vector>

#include "engine/desktop/FramePacer.h"

using engine::desktop::FramePacer;
using namespace std::chrono;

namespace {

// A clock that only moves when the test (or the pacer's sleep) moves it.
struct FakeTime {
    FramePacer::Clock::time_point now{};
    std::vector<double> sleptUntilMs;
    double Ms() const { return duration<double, std::milli>(now.time_since_epoch()).count(); }
    void Advance(double ms) { now += duration_cast<FramePacer::Clock::duration>(duration<double, std::milli>(ms)); }
};

FramePacer Pacer(FakeTime& t) {
    return FramePacer([&t] { return t.now; },
                      [&t](FramePacer::Clock::time_point until) {
                          t.now = until;
                          t.sleptUntilMs.push_back(t.Ms());
                      });
}

TEST(FramePacer, KeepsABeatAndDoesNotRushAfterALateFrame) {
    FakeTime t;
    FramePacer p = Pacer(t);
    p.SetTargetFrameRate(30);
    const double period = 1000.0 / 30;
    EXPECT_NEAR(p.Wait() * 1000, period, 0.01);  // the first frame: one period, no sleep

    t.Advance(10);  // a quick frame waits out its period
    EXPECT_NEAR(p.Wait() * 1000, period, 0.01);
    ASSERT_EQ(t.sleptUntilMs.size(), 1u);
    EXPECT_NEAR(t.sleptUntilMs[0], period, 0.01);

    t.Advance(40);  // a little late: the beat holds, the next deadline is two periods on
    EXPECT_NEAR(p.Wait() * 1000, 40, 0.01);
    t.Advance(5);
    p.Wait();
    EXPECT_NEAR(t.sleptUntilMs.back(), 3 * period, 0.01);

    t.Advance(200);  // far too late: counted, and the beat starts again from now
    const double lateStart = t.Ms();
    EXPECT_NEAR(p.Wait() * 1000, 200, 0.01);
    EXPECT_EQ(p.lateFrames(), 1);
    t.Advance(1);
    p.Wait();
    EXPECT_NEAR(t.sleptUntilMs.back(), lateStart + period, 0.01);
}

TEST(FramePacer, WithoutALimitNeverSleeps) {
    FakeTime t;
    FramePacer p = Pacer(t);
    p.SetTargetFrameRate(-1);
    p.Wait();
    t.Advance(3);
    EXPECT_NEAR(p.Wait() * 1000, 3, 0.01);
    EXPECT_TRUE(t.sleptUntilMs.empty());
}

}  // namespace
