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

// The frame's work is what it cost up to the wait, not the wait: a 10 ms frame reads 10 ms at 30 a second.
TEST(FramePacer, WorkTimeLeavesTheWaitOut) {
    FakeTime t;
    FramePacer p = Pacer(t);
    p.SetTargetFrameRate(30);
    p.BeginFrame();
    p.Wait();
    for (double work : {10.0, 25.0, 3.0}) {
        p.BeginFrame();
        t.Advance(work);
        EXPECT_NEAR(p.Wait() * 1000, 1000.0 / 30, 0.01);
        EXPECT_NEAR(p.workSeconds() * 1000, work, 0.01);
    }
    EXPECT_EQ(t.sleptUntilMs.size(), 3u);
}

// When the swap waits for the display, the pacer does not sleep as well; when frames come faster than the
// beat all the same, the driver ignored the interval, and the pacer goes back to sleeping.
TEST(FramePacer, LeavesThePaceToTheDisplayWhileItKeepsTheBeat) {
    FakeTime t;
    FramePacer p = Pacer(t);
    p.SetTargetFrameRate(30);
    p.SetDisplayPaced(true);
    p.Wait();
    for (int i = 0; i < 20; ++i) {
        t.Advance(1000.0 / 30);  // the swap held the frame to the refresh
        p.Wait();
    }
    EXPECT_TRUE(p.displayPaced());
    EXPECT_TRUE(t.sleptUntilMs.empty());

    for (int i = 0; i < FramePacer::kFastFramesToDistrust; ++i) {
        t.Advance(2);  // the swap returned at once
        p.Wait();
    }
    EXPECT_FALSE(p.displayPaced());
    EXPECT_TRUE(t.sleptUntilMs.empty());
    t.Advance(2);
    EXPECT_NEAR(p.Wait() * 1000, 1000.0 / 30, 0.01) << "sleeping to the beat again";
    EXPECT_EQ(t.sleptUntilMs.size(), 1u);
}

TEST(FramePacer, SwapIntervalIsTheWholeNumberOfRefreshesPerFrame) {
    struct Case {
        int refresh, fps, interval;
    };
    const Case cases[] = {
        {60, 30, 2}, {60, 60, 1}, {120, 30, 4}, {59, 30, 2},  // 29.5 a second is near enough
        {144, 30, 5},                                          // 28.8 a second, within 5 %
        {75, 30, 0},                                           // 25 or 37.5: neither fits
        {60, 90, 0},                                           // faster than the display
        {0, 30, 0},                                            // the refresh rate is unknown
        {60, 0, 0},                                            // no frame cap
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::SwapIntervalFor(c.refresh, c.fps), c.interval) << c.refresh << " Hz, " << c.fps << " fps";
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
