/*
 * Drives tweens, sequences, delayed calls and animation curves through an engine stepped by hand,
 * and checks the values they write, the callbacks they fire and the state of their handles. A
 * typical test creates a tween with a setter lambda, advances a known number of frames and
 * compares the captured variable with the value worked out for that time. Frames of a quarter
 * second are used where exact times matter, and 1/30 s otherwise. Later tests cover lifetimes:
 * destroyed targets, killed tweens, nested tweens and handles that outlive their tween or their
 * world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ProcessState::ResetAll(); }
    // Frames of `seconds` real time each.
    void Frames(int n, double seconds = 1.0 / 30) {
        for (int i = 0; i < n; ++i) eng.Step(seconds);
    }
    Engine eng;
};

struct EaseCase {
    Ease ease;
    float atHalf;
};

TEST(EaseTest, CurvesHitTheirEndsExactlyAndTheirKnownMidpoints) {
    // The midpoints follow from the formulas: InQuad is 0.5 * 0.5 = 0.25, OutQuad mirrors it to
    // 0.75, and InCubic is 0.125. Default has the same midpoint as OutQuad.
    for (EaseCase c : {EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                       EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                       EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f},
                       EaseCase{Ease::InSine, 1 - std::sqrt(0.5f)}, EaseCase{Ease::OutSine, std::sqrt(0.5f)},
                       EaseCase{Ease::InOutSine, 0.5f}, EaseCase{Ease::Default, 0.75f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(EaseValue(c.ease, 0), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1), 1.0f);
        // Progress past the end is clamped, so a late frame cannot overshoot.
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
        float prev = 0;
        for (int i = 1; i <= 100; ++i) {
            float v = EaseValue(c.ease, i / 100.0f);
            // These eases never step back, so a tween using them moves in one direction.
            EXPECT_GE(v, prev);
            prev = v;
        }
    }
}

TEST_F(TweenTest, SlideLandsExactlyOnItsEndValueWhateverTheEase) {
    for (Ease e : {Ease::Default, Ease::Linear, Ease::InOutQuad, Ease::OutCubic, Ease::InOutSine}) {
        GameObject* g = GameObject::Create("Runner");
        g->transform().localPosition = {1.1f, 0.2f, 0.7f};
        const Vec3 end{-0.3f, 0.2f, 0.1f};  // where a + (b - a) * 1 misses b in floats
        Tween t = TweenLocalPosition(g->transform(), end, 0.35f).SetEase(e);
        // Five frames are about 0.17 s of 0.35 s, so the slide is under way. Ten more take it past
        // its end.
        Frames(5);
        Vec3 mid = g->transform().localPosition;
        EXPECT_NE(mid, end);
        EXPECT_LT(mid.x, 1.1f);
        Frames(10);
        EXPECT_EQ(g->transform().localPosition, end) << static_cast<int>(e);
        EXPECT_FALSE(t.IsActive()) << "killed on completion";
        GameObject::DestroyImmediate(g);
    }
}

TEST_F(TweenTest, IntegerCountUpStepsThroughWholeNumbersToTheTotal) {
    std::vector<int> shown;
    int done = 0;
    TweenInt(37, 1250, [&](int v) { shown.push_back(v); }, 0.7f).OnComplete([&] { ++done; });
    Frames(30);
    // Stops the test before back() and front() would read an empty vector.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 1250);
    EXPECT_EQ(done, 1);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_GT(shown.front(), 37) << "the first step already moves";
    // 0.7 s at 30 frames a second is 21 frames, and the setter is called once in each, the last
    // one included.
    EXPECT_EQ(shown.size(), 21u) << "one value per frame for 0.7 s";
}

TEST_F(TweenTest, BackAndForthLoopRunsBetweenTheTwoValues) {
    float alpha = 1;
    // From 1 down to 0.25 in one second is 0.1875 per quarter-second frame. The direction flips at
    // 0.25 after four frames and at 1 after eight.
    TweenFloat([&] { return alpha; }, [&](float v) { alpha = v; }, 0.25f, 1)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    // Quarter-second frames: 0.25 s, 0.5 s, ...
    const float expected[] = {0.8125f, 0.625f, 0.4375f, 0.25f, 0.4375f, 0.625f, 0.8125f, 1, 0.8125f};
    for (float e : expected) {
        Frames(1, 0.25);
        EXPECT_NEAR(alpha, e, 1e-5f);
    }
}

TEST_F(TweenTest, FiniteBackAndForthEndsExactlyWhereItStarted) {
    float v = 0;
    int completes = 0;
    Tween t = TweenFloat(0.3f, 0.7f, [&](float x) { v = x; }, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completes;
    });
    // 15 frames are 0.5 s, the end of the first pass, so the value is near 0.7. The second pass
    // runs back to 0.3.
    Frames(15);
    EXPECT_GT(v, 0.6f);
    Frames(30);
    EXPECT_EQ(v, 0.3f);
    // OnComplete fires once for the whole tween, not once per loop.
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStart) {
    float v = 0;
    // SetLoops without a loop type restarts from the beginning on each pass. After the third pass
    // the value stays at the end, 1, and does not jump back.
    TweenFloat(0, 1, [&](float x) { v = x; }, 1).SetEase(Ease::Linear).SetLoops(3);
    Frames(1, 0.25);
    EXPECT_NEAR(v, 0.25f, 1e-6f);
    Frames(4, 0.25);
    EXPECT_NEAR(v, 0.25f, 1e-6f) << "1.25 s: a quarter into the second play";
    Frames(20, 0.25);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTheTimeScaleIsZero) {
    // Scaled time stands still from here on, while the engine keeps stepping in real time.
    Time::timeScale = 0;
    float real = 0, scaled = 0;
    TweenFloat(0, 1, [&](float x) { real = x; }, 1).SetUnscaledTime();
    Tween frozen = TweenFloat(0, 1, [&](float x) { scaled = x; }, 1);
    int hidden = 0, hiddenScaled = 0;
    // The last argument makes the delay run in real time. The call below leaves it out and so
    // waits for scaled time.
    DelayedCall(0.5f, [&] { ++hidden; }, true);
    DelayedCall(0.5f, [&] { ++hiddenScaled; });
    // 14 frames are about 0.47 s, just short of the delay. The next 17 bring the total to 31
    // frames, or 1.03 s, past both the delay and the one-second tween.
    Frames(14);
    EXPECT_EQ(hidden, 0);
    Frames(17);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(hiddenScaled, 0);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(scaled, 0.0f);
    // A tween held by the time scale still counts as playing; it simply gets no time, and it
    // finishes once the scale is back at 1.
    EXPECT_TRUE(frozen.IsPlaying());
    Time::timeScale = 1;
    Frames(31);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_EQ(hiddenScaled, 1);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndItsStartValueIsReadWhenItStarts) {
    float v = 5;
    TweenFloat([&] { return v; }, [&](float x) { v = x; }, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(1, 0.25);
    EXPECT_EQ(v, 5);
    v = 8;  // changed during the delay: the tween starts from here
    Frames(1, 0.25);
    EXPECT_EQ(v, 8);
    // The delay ends at 0.5 s, where the start value 8 is read. Half of the one-second run from 8
    // to 10 then gives 9.
    Frames(2, 0.25);
    EXPECT_NEAR(v, 9, 1e-5f);
}

TEST_F(TweenTest, SetFromFixesTheStartValueAtTheCall) {
    float density = 0.02f;
    // SetFrom receives the number 0.02 here, before the variable changes. Without it the getter
    // would be read at the start, when the variable already equals the end value, and nothing
    // would move.
    Tween t = TweenFloat([&] { return density; }, [&](float x) { density = x; }, 0.003f, 5).SetFrom(density);
    density = 0.003f;  // set at once as well; the tween still runs from 0.02
    Frames(1);
    EXPECT_GT(density, 0.019f);
    t.Complete();
    EXPECT_EQ(density, 0.003f);
}

TEST_F(TweenTest, SequenceWithIntervalsAndCallbacksPlaysInOrder) {
    float x = 0;
    std::vector<std::string> log;
    auto at = [&](const char* what) {
        log.push_back(std::string(what) + "@" + std::to_string(Time::time).substr(0, 4));
    };
    TweenSequence s = MakeSequence();
    s.AppendCallback([&] { at("start"); })
        .Append(TweenFloat([&] { return x; }, [&](float v) { x = v; }, 1, 1).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { at("mid"); })
        .Append(TweenFloat([&] { return x; }, [&](float v) { x = v; }, 3, 1).SetEase(Ease::Linear))
        .AppendCallback([&] { at("end"); })
        .OnComplete([&] { at("done"); });
    // The two tweens and the interval add up to 1 + 0.5 + 1; callbacks take no time.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Frames(2, 0.25);
    EXPECT_NEAR(x, 0.5f, 1e-6f);
    Frames(3, 0.25);  // 1.25: in the interval
    EXPECT_EQ(x, 1.0f);
    Frames(2, 0.25);  // 1.75: the second tween starts from where the first ended
    EXPECT_NEAR(x, 1.5f, 1e-6f);
    Frames(4, 0.25);
    EXPECT_EQ(x, 3.0f);
    // "start" carries 0.25 because the sequence first runs in the first frame, not when it is
    // built. "end" and "done" fall in the same frame, the appended callback before OnComplete.
    EXPECT_EQ(log, (std::vector<std::string>{"start@0.25", "mid@1.50", "end@2.50", "done@2.50"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, LoopingSequenceBreathesBackAndForthAfterItsDelay) {
    float density = 0.003f;
    auto set = [&](float v) { density = v; };
    auto get = [&] { return density; };
    TweenSequence s = MakeSequence();
    // One pass falls from 0.02 to 0.008 and rises again, 10 s in all. It is symmetric, so the
    // backward pass looks the same and the value has no jump where passes meet.
    s.Append(TweenFloat(0.02f, 0.008f, set, 5).SetEase(Ease::Linear))
        .Append(TweenFloat(0.008f, 0.02f, set, 5).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Yoyo)
        .SetDelay(10);
    // Writes the same variable during the sequence's 10 s delay and ends on 0.02, where the
    // sequence begins. Halfway, at 5 s, it is at 0.003 + 0.017 / 2 = 0.0115.
    TweenFloat(get, set, 0.02f, 10).SetEase(Ease::Linear);  // rolls in meanwhile
    struct Sample {
        double t;
        float density;
    };
    double now = 0;
    for (Sample c : {Sample{5, 0.0115f}, Sample{10, 0.02f}, Sample{12.5, 0.014f}, Sample{15, 0.008f},
                     Sample{20, 0.02f}, Sample{25, 0.008f}, Sample{30, 0.02f}, Sample{32.5, 0.014f}, Sample{35, 0.008f},
                     Sample{40, 0.02f}}) {
        // The small margin keeps a rounding error in the summed time from adding a step.
        while (now < c.t - 1e-9) {
            eng.Step(0.25);
            now += 0.25;
        }
        EXPECT_NEAR(density, c.density, 1e-6f) << "at " << c.t;
    }
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(TweenTest, SequenceOfAnInstantStepThenASlideStartsTheSlideFromTheStep) {
    GameObject* label = GameObject::Create("MessageText");
    TweenSequence s = MakeSequence();
    // A duration of zero applies the value at once. The slide reads its start when its turn comes,
    // so it begins at 1.5; had it been read while building, it would begin at the object's initial
    // scale.
    s.Append(TweenScale(label->transform(), Vec3{1.5f, 1.5f, 0}, 0))
        .Append(TweenScale(label->transform(), Vec3{1, 1, 0}, 1));
    Frames(1);
    Vec3 first = label->transform().localScale;
    EXPECT_GT(first.x, 1.4f);
    EXPECT_LT(first.x, 1.5f) << "the slide starts from the instant step's value";
    EXPECT_EQ(first.z, 0);
    Frames(40);
    EXPECT_EQ(label->transform().localScale, Vec3(1, 1, 0));
}

TEST_F(TweenTest, TweenOfADestroyedTargetDiesSilently) {
    GameObject* coin = GameObject::Create("Coin");
    int updates = 0, completes = 0;
    Tween t = TweenPosition(coin->transform(), {0, 2, 0}, 1).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completes;
    });
    Frames(3);
    EXPECT_EQ(updates, 3);
    GameObject::Destroy(coin);  // gone at the end of the next frame, which still animates it
    Frames(40);
    // Three updates came before Destroy and one in the frame that still animates the coin. Its
    // removal then ends the tween without calling OnComplete.
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

// A component whose field a tween writes; the tween is bound to it.
class Gauge : public Component {
public:
    float value = 0;
};

TEST_F(TweenTest, TweenBoundToAComponentStopsWhenTheComponentGoes) {
    GameObject* hud = GameObject::Create("HUD");
    Gauge* gauge = hud->AddComponent<Gauge>();
    int calls = 0;
    // The setter holds a raw pointer to the component. SetTarget ties the tween's life to it, so
    // the setter is not called once the component is destroyed.
    Tween t = TweenFloat(0, 1, [gauge, &calls](float v) {
        gauge->value = v;
        ++calls;
    }, 1).SetTarget(gauge);
    Frames(2);
    // Destroys just the component; the HUD object itself lives on.
    GameObject::DestroyImmediate(gauge);
    Frames(40);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenManager::Get().activeCount(), 0u);
}

TEST_F(TweenTest, SequenceGoesOnWhenOneChildsTargetDies) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    TweenSequence s = MakeSequence();
    // Join runs the second scale alongside the first instead of after it, so both are under way
    // when A is destroyed.
    s.Append(TweenScale(a->transform(), 2.0f, 1)).Join(TweenScale(b->transform(), 3.0f, 1));
    Frames(5);
    GameObject::DestroyImmediate(a);
    Frames(40);
    EXPECT_EQ(b->transform().localScale, Vec3(3, 3, 3));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillCompletePauseAndRestart) {
    float v = 0;
    int completes = 0;
    // Each handle below gets its own tween, but all of them write v and count in completes, so the
    // expected counts add up from block to block.
    auto make = [&] {
        v = 0;
        return TweenFloat(0, 10, [&](float x) { v = x; }, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    };

    Tween a = make();
    Frames(1, 0.25);
    a.Kill();
    Frames(8, 0.25);
    EXPECT_NEAR(v, 2.5f, 1e-5f) << "Kill leaves the value where it was";
    EXPECT_FALSE(a.IsActive());

    Tween b = make();
    Frames(1, 0.25);
    // With true, Kill first jumps to the end value and fires OnComplete.
    b.Kill(true);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(completes, 1);

    Tween c = make();
    c.Complete();
    EXPECT_EQ(v, 10);
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(c.IsActive());
    c.Complete();
    EXPECT_EQ(completes, 2) << "a dead handle does nothing";

    // Without auto-kill a finished tween stays alive, so its handle can still be asked for its
    // state and restarted.
    Tween d = make().SetAutoKill(false);
    Frames(1, 0.25);
    d.Pause();
    EXPECT_FALSE(d.IsPlaying());
    Frames(8, 0.25);
    EXPECT_NEAR(v, 2.5f, 1e-5f);
    d.Play();
    // 0.25 s before the pause plus 1.5 s now is past the one-second length; the paused time did
    // not count.
    Frames(6, 0.25);
    EXPECT_EQ(v, 10);
    EXPECT_TRUE(d.IsActive()) << "kept alive by SetAutoKill(false)";
    EXPECT_TRUE(d.IsComplete());
    d.Restart();
    // Restart writes the start value at once, without waiting for a frame.
    EXPECT_EQ(v, 0);
    Frames(2, 0.25);
    EXPECT_NEAR(v, 5, 1e-5f);

    Tween endless = make().SetLoops(-1);
    endless.Complete();
    EXPECT_TRUE(endless.IsActive()) << "an endless loop has no end to jump to";
}

TEST_F(TweenTest, KillTweensOfTouchesOnlyThatTarget) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Tween ta1 = TweenScale(a->transform(), 2.0f, 1);
    Tween ta2 = TweenLocalPosition(a->transform(), {1, 1, 1}, 1);
    Tween tb = TweenScale(b->transform(), 2.0f, 1);
    EXPECT_TRUE(TweenManager::Get().IsTweening(a));
    // The tweens were made on the transform, yet the queries around this line pass the object:
    // both name the same target. The result is the number of tweens killed.
    EXPECT_EQ(KillTweensOf(a->transform()), 2);
    EXPECT_FALSE(ta1.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
    EXPECT_FALSE(TweenManager::Get().IsTweening(a));
    // With true the tween is completed first, so B ends at its full scale.
    EXPECT_EQ(KillTweensOf(b, true), 1);
    EXPECT_EQ(b->transform().localScale, Vec3(2, 2, 2));
}

TEST_F(TweenTest, NestedTweensFollowTheirSequence) {
    float v = 0;
    Tween inner = TweenFloat(0, 1, [&](float x) { v = x; }, 1).SetEase(Ease::Linear);
    TweenSequence s = MakeSequence();
    s.Append(inner);
    Frames(1, 0.25);
    // Kill and Pause on a nested tween are ignored, so it goes on with its sequence. Its state
    // mirrors the sequence's: pausing or killing that one shows in the inner handle.
    inner.Kill();
    inner.Pause();
    Frames(1, 0.25);
    EXPECT_NEAR(v, 0.5f, 1e-6f) << "the sequence owns its tweens";
    EXPECT_TRUE(inner.IsPlaying());
    s.Pause();
    EXPECT_FALSE(inner.IsPlaying());
    s.Kill();
    EXPECT_FALSE(inner.IsActive());

    TweenSequence late = MakeSequence();
    late.AppendInterval(1);
    // One frame starts the sequence, after which its contents are fixed. The refused tween keeps
    // running on its own.
    Frames(1);
    Tween orphan = TweenFloat(0, 1, [&](float x) { v = x; }, 1);
    late.Append(orphan);  // refused: the sequence has started
    EXPECT_FLOAT_EQ(late.Duration(), 1);
    EXPECT_TRUE(orphan.IsPlaying());
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensMidFrame) {
    int made = 0;
    float v = 0;
    // Declared before it is assigned so that the callback can capture the handle by reference and
    // kill its own tween.
    Tween self;
    self = TweenFloat(0, 1, [&](float x) { v = x; }, 1).OnUpdate([&] {
        self.Kill();
        // Kills every tween while the manager is in the middle of updating them, and the next line
        // adds one. The manager must stand both changes during its pass over the tweens.
        TweenManager::Get().KillAll();
        TweenFloat(0, 1, [&](float) { ++made; }, 1);
    });
    TweenFloat(0, 1, [&](float) {}, 1);
    Frames(1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(made, 0) << "made during the frame: first step next frame";
    Frames(1);
    EXPECT_EQ(made, 1);
}

TEST_F(TweenTest, OldHandlesNeverReachANewTweenInTheirSlot) {
    float a = 0, b = 0;
    Tween first = TweenFloat(0, 1, [&](float x) { a = x; }, 1);
    first.Kill();
    Frames(1);  // frees the slot
    Tween second = TweenFloat(0, 1, [&](float x) { b = x; }, 1);
    // The second tween may now sit in the slot this handle once referred to, so neither call may
    // affect it.
    first.Kill();
    first.Pause();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    Frames(1);
    EXPECT_GT(b, 0);
}

TEST(TweenWorldTest, HandlesOfAnEarlierWorldAreInert) {
    Tween stale;
    {
        Engine first;
        // The handle is declared outside the scope and so outlives the world in which its tween
        // was made.
        stale = TweenFloat(0, 1, [](float) {}, 1);
        EXPECT_TRUE(stale.IsActive());
    }
    Engine second;
    float v = 0;
    Tween fresh = TweenFloat(0, 1, [&](float x) { v = x; }, 1);
    EXPECT_FALSE(stale.IsActive());
    // Must not hit the fresh tween, although that one is the first in its world just as the stale
    // one was.
    stale.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

TEST(AnimationCurveTest, HermiteKeysAndHeldEnds) {
    // A key is time, value and two tangents. With slope 1 at both keys the curve is the line value
    // = time, and outside the keys it holds the nearest key's value.
    AnimationCurve straight({{0, 0, 1, 1}, {2, 2, 1, 1}});
    EXPECT_NEAR(straight.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(straight.Evaluate(-1), 0);
    EXPECT_EQ(straight.Evaluate(5), 2);

    // A page turn: flat ends, eases in and out.
    AnimationCurve turn({{10, 0, 0, 0}, {10.3f, 1, 0, 0}});
    EXPECT_EQ(turn.Evaluate(10.3f), 1);
    EXPECT_NEAR(turn.Evaluate(10.15f), 0.5f, 1e-5f);
    // A tenth of the way in, flat tangents give 3 * 0.01 - 2 * 0.001 = 0.028, where a straight
    // line would give 0.1.
    EXPECT_LT(turn.Evaluate(10.03f), 0.1f);
}

}  // namespace
