/*
 * Checks Engine::Post, which takes actions from any thread and runs them on the thread that steps
 * the engine. The tests queue actions, from worker threads or from the test itself, and then call
 * Step to see which ones ran, in what order and on which thread. They cover order, concurrent
 * posting, posting again from within an action, and actions that throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"

using namespace engine;

namespace {

// Services that answer from their own threads hand their results to the frame.
struct Posting : ::testing::Test {
    Engine eng;
    std::vector<std::string> log;  // written on the main thread only
    std::thread::id mainThread = std::this_thread::get_id();
    void SetUp() override { ProcessState::ResetAll(); }
};

TEST_F(Posting, ActionsFromAnotherThreadRunOnTheMainThreadAtTheStartOfTheNextFrame) {
    std::vector<std::thread::id> ranOn;
    // The hook marks the Input phase in the log, so the comparison shows that posted actions run
    // ahead of it.
    eng.AddHook(FramePhase::Input, [&] { log.push_back("input"); });
    std::thread service([&] {
        for (int i = 0; i < 3; ++i)
            eng.Post([&, i] {
                log.push_back("answer " + std::to_string(i));
                ranOn.push_back(std::this_thread::get_id());
            });
    });
    // Joining first means all three posts are complete, so an empty log proves that posting alone
    // runs nothing.
    service.join();
    EXPECT_TRUE(log.empty());  // nothing runs on the posting thread or before a frame
    eng.Step(1.0 / 30);
    EXPECT_EQ(log, (std::vector<std::string>{"answer 0", "answer 1", "answer 2", "input"}));
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, mainThread));
}

TEST_F(Posting, ManyThreadsPostingAtOnceLoseNothing) {
    constexpr int kThreads = 4, kEach = 500;
    int ran = 0;
    std::vector<std::thread> services;
    for (int t = 0; t < kThreads; ++t)
        services.emplace_back([&] {
            // `ran` can be a plain int: the workers only queue, and all increments happen later on
            // the main thread inside Step.
            for (int i = 0; i < kEach; ++i) eng.Post([&] { ++ran; });
        });
    for (auto& s : services) s.join();
    eng.Step(1.0 / 30);
    EXPECT_EQ(ran, kThreads * kEach);
}

TEST_F(Posting, AnActionThatPostsAgainRunsOnceAFrame) {
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        // An action posted while the queue is being run waits for the next frame. If it joined the
        // current one, Step would never return.
        eng.Post(again);
    };
    eng.Post(again);
    eng.Step(1.0 / 30);
    EXPECT_EQ(runs, 1);
    eng.Step(1.0 / 30);
    EXPECT_EQ(runs, 2);
}

TEST_F(Posting, AFailingActionIsLoggedAndTheRestStillRun) {
    std::vector<std::string> errors;
    Debug::SetSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    // The exception must not escape from Step, or the action behind it would be lost.
    eng.Post([] { throw std::runtime_error("consent form broke"); });
    eng.Post([&] { log.push_back("next"); });
    eng.Step(1.0 / 30);
    EXPECT_EQ(log, std::vector<std::string>{"next"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("consent form broke"), std::string::npos);
    Debug::ResetSink();
}

}  // namespace
