/*
 * Checks coroutine sequences started on a component: how waits translate into frames, and what
 * ends a sequence early. Host supplies sequences that log the frame number at each resumption;
 * other cases use local lambdas. StartSequence runs the body up to its first wait at once, and
 * later parts run as the engine steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"

using namespace engine;

namespace {

struct Host : Component {
    std::vector<std::string> log;
    Sequence Countdown() {
        log.push_back("start@" + std::to_string(Time::frameCount));
        co_await WaitSeconds(1);
        log.push_back("1s@" + std::to_string(Time::frameCount));
        co_await WaitRealtime(0.5f);
        log.push_back("real@" + std::to_string(Time::frameCount));
        co_await NextFrame{};
        log.push_back("next@" + std::to_string(Time::frameCount));
    }
    Sequence Inner() {
        log.push_back("inner");
        co_await WaitSeconds(0.1f);
        log.push_back("inner-done");
    }
    Sequence Outer() {
        log.push_back("outer");
        co_await Inner();
        log.push_back("outer-done");
    }
};

struct SequenceFixture : ::testing::Test {
    Engine eng;
    Host* host = nullptr;
    void SetUp() override {
        engine::ProcessState::ResetAll();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(SequenceFixture, WaitsCountFramesOfSimulatedTime) {
    host->StartSequence(host->Countdown());
    EXPECT_EQ(host->log, (std::vector<std::string>{"start@0"}));  // the first step runs at once
    eng.Run(30);
    eng.Run(15);
    eng.Run(1);
    // At 30 frames per second WaitSeconds(1) ends on frame 30, WaitRealtime(0.5) takes 15 more to
    // 45, and NextFrame adds one, 46.
    EXPECT_EQ(host->log, (std::vector<std::string>{"start@0", "1s@30", "real@45", "next@46"}));
}

TEST_F(SequenceFixture, RealtimeWaitIgnoresTimeScale) {
    Time::timeScale = 0;
    std::vector<int> at;
    struct H : Component {};
    // A lambda coroutine reads its captures from the closure object, so `seq` is a named local
    // that outlives the frames run below.
    auto seq = [&]() -> Sequence {
        co_await WaitRealtime(0.8f);
        at.push_back(static_cast<int>(Time::frameCount));
        co_await WaitSeconds(0.1f);
        at.push_back(-1);
    };
    host->StartSequence(seq());
    eng.Run(60);
    // 0.8 s of real time is 24 frames at 1/30 s; the frame counter goes on at scale 0.
    EXPECT_EQ(at, (std::vector<int>{24}));  // the scaled wait never ends while time is frozen
}

TEST_F(SequenceFixture, NestedSequenceRunsInPlace) {
    host->StartSequence(host->Outer());
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer", "inner"}));
    eng.Run(3);
    // 0.1 s is 3 frames. The outer sequence continues in the same frame in which the inner one
    // finishes.
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer", "inner", "inner-done", "outer-done"}));
    EXPECT_EQ(eng.runningSequenceCount(), 0u);
}

TEST_F(SequenceFixture, StopsWhenObjectDeactivatedOrDestroyed) {
    host->StartSequence(host->Countdown());
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    eng.Run(40);
    // Only the entry from the immediate first step is there: deactivation ends the sequence, and
    // activating the object again does not resume it.
    EXPECT_EQ(host->log.size(), 1u);

    host->StartSequence(host->Countdown());
    GameObject::Destroy(&host->gameObject());
    eng.Run(40);
    EXPECT_EQ(eng.runningSequenceCount(), 0u);
}

TEST_F(SequenceFixture, StopByHandleAndWaitUntil) {
    bool flag = false;
    int reached = 0;
    auto seq = [&]() -> Sequence {
        co_await WaitUntil([&] { return flag; });
        ++reached;
    };
    auto h = host->StartSequence(seq());
    eng.Run(5);
    EXPECT_EQ(reached, 0);
    flag = true;
    eng.Run(1);
    EXPECT_EQ(reached, 1);
    auto h2 = host->StartSequence(host->Countdown());
    host->StopSequence(h2);
    eng.Run(40);
    // Countdown logged its start before StopSequence was reached; nothing follows in 40 frames,
    // though its first wait would have ended after 30.
    EXPECT_EQ(host->log.size(), 1u);
    (void)h;
}

TEST_F(SequenceFixture, FixedStepWaitResumesInFixedPhase) {
    std::vector<bool> inFixed;
    auto seq = [&]() -> Sequence {
        co_await NextFixedStep{};
        inFixed.push_back(Time::inFixedStep);
    };
    host->StartSequence(seq());
    eng.Run(1);
    // One frame of 1/30 s is longer than a 0.02 s fixed step, so a single frame is enough to
    // resume it.
    EXPECT_EQ(inFixed, (std::vector<bool>{true}));
}

TEST_F(SequenceFixture, SequenceDestroyingItsOwnObjectIsSafe) {
    auto seq = [&]() -> Sequence {
        co_await NextFrame{};
        GameObject::DestroyImmediate(&host->gameObject());
        // The body runs on after its host is gone, so the coroutine's frame must stay alive at
        // least until it suspends here.
        co_await NextFrame{};
    };
    host->StartSequence(seq());
    eng.Run(3);
    EXPECT_EQ(eng.runningSequenceCount(), 0u);
}

}  // namespace
