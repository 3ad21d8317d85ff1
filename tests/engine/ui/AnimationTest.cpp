/*
 * Plays animation clips, a timeline and animator parameters on an object with an image child, and
 * checks the values after a known number of frames. The fixture owns the engine; Step runs frames
 * of 1/30 s, so 15 steps are half a second. PopClip supplies the clip the Animation tests share,
 * whose event raises the fixture's counter. The timeline test builds its own asset and logs its
 * signals as text.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/ProcessState.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The engine is declared first so that it exists before the initialisers below create their
// objects.
struct Animated : ::testing::Test {
    Engine eng;
    GameObject* obj = GameObject::Create("Popup");
    GameObject* child = GameObject::Create("Child", &obj->transform());
    Image* image = nullptr;
    int events = 0;
    void SetUp() override {
        engine::ProcessState::ResetAll();
        RectTransform::Of(*obj);
        image = child->AddComponent<Image>();
    }
    void Step(int frames = 1) { eng.Run(frames); }
    // Scale 1 -> 2 -> 1 over a second (linear), the child's alpha stepping to 1 at 0.3 s, an event at 0.5 s.
    std::shared_ptr<AnimationClip> PopClip(WrapMode mode) {
        auto clip = AnimationClip::Create("Pop", mode);
        clip->AddTrack(AnimProperty::LocalScale(), {{0, 1}, {0.5f, 2}, {1, 1}}, Interpolation::Linear);
        clip->AddTrack(AnimProperty::ColorA("Child"), {{0, 0}, {0.3f, 1}}, Interpolation::Constant);
        clip->AddEvent(0.5f, [this](GameObject&) { ++events; });
        clip->length = 1;
        return clip;
    }
};

TEST_F(Animated, OnceClipPlaysToItsEndAndStops) {
    auto* anim = obj->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(PopClip(WrapMode::Once));
    ASSERT_TRUE(anim->Play("Pop"));
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1);  // sampled at once
    EXPECT_FLOAT_EQ(image->color.a, 0);

    Step(6);  // 0.2 s
    // 0.2 s is 0.4 of the way from the key at 0 to the one at 0.5, so 1 + 0.4 = 1.4.
    EXPECT_NEAR(obj->transform().localScale.x, 1.4f, 1e-4);
    EXPECT_FLOAT_EQ(image->color.a, 0);  // a step track holds until its next key
    Step(3);                             // 0.3 s
    EXPECT_FLOAT_EQ(image->color.a, 1);
    Step(6);  // 0.5 s
    EXPECT_NEAR(obj->transform().localScale.x, 2, 1e-4);
    EXPECT_EQ(events, 1);
    // 6 + 3 + 6 + 14 = 29 frames, one short of the end.
    Step(14);
    EXPECT_TRUE(anim->isPlaying());
    Step(1);  // 1 s: the end
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1);
    EXPECT_FALSE(anim->isPlaying());
    Step(30);
    EXPECT_EQ(events, 1);

    EXPECT_FALSE(anim->Play("Missing"));
}

TEST_F(Animated, PlayDoesNotRestartButStopThenPlayDoes) {
    auto* anim = obj->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(PopClip(WrapMode::Once));
    anim->Play("Pop");
    Step(9);
    anim->Play("Pop");
    EXPECT_NEAR(anim->GetState("Pop")->time, 0.3, 1e-6);
    Step(6);
    // 0.3 + 0.2 = 0.5 s reaches the event. Had the second Play restarted the clip, it would stand
    // at 0.2 s with no event yet.
    EXPECT_EQ(events, 1);
    anim->Stop();
    anim->Play("Pop");
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1);
    Step(15);
    EXPECT_EQ(events, 2);
}

TEST_F(Animated, LoopingClipFiresItsEventEveryLoopAndFreezesWhenDisabled) {
    auto* anim = obj->AddComponent<Animation>();
    anim->clip = PopClip(WrapMode::Loop);
    Step(75);  // plays automatically; 2.5 s: events at 0.5, 1.5, 2.5
    EXPECT_EQ(events, 3);
    EXPECT_NEAR(obj->transform().localScale.x, 2, 1e-3);
    anim->SetEnabled(false);
    Step(10);
    // Ten more frames of play would have brought the scale down to about 1.33. A disabled
    // component freezes but still reports that it is playing.
    EXPECT_NEAR(obj->transform().localScale.x, 2, 1e-3);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(Animated, TimelineSignalsFireOnceEachPass) {
    auto asset = std::make_shared<TimelineAsset>();
    std::vector<std::string> log;
    asset->AddTrack(AnimProperty::LocalPositionX(), AnimationClip::MakeCurve({{0, 0}, {1, 100}}, Interpolation::Linear),
                    Interpolation::Linear);
    asset->AddActivation("Child", 0.25, 0.75);
    for (double t : {0.0, 0.5, 1.0})
        asset->AddSignal(t, [&log, t](GameObject&) { log.push_back(std::to_string(static_cast<int>(t * 10))); });
    auto* director = obj->AddComponent<PlayableDirector>();
    director->playOnAwake = false;
    director->extrapolationMode = DirectorWrapMode::Hold;
    director->playableAsset = asset;
    int stops = 0;
    director->stopped = [&](PlayableDirector&) { ++stops; };

    director->Play();
    // Play evaluates time 0 at once, before a frame runs, and that lies outside the child's 0.25
    // to 0.75 span.
    EXPECT_FALSE(child->activeSelf());
    Step(15);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "5"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_NEAR(obj->transform().localPosition.x, 50, 1e-3);
    // This reaches 2 s, a full second past the end: holding keeps the last values and does not
    // repeat signals.
    Step(45);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "5", "10"}));
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, 100);
    EXPECT_TRUE(director->isPlaying());  // held on the last frame

    director->Stop();
    EXPECT_EQ(director->time(), 0);
    director->Play();
    Step(60);
    EXPECT_EQ(log.size(), 6u);

    director->Stop();
    log.clear();
    director->extrapolationMode = DirectorWrapMode::None;
    director->Play();
    Step(40);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "5", "10"}));
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(director->time(), 0);
    // Two explicit Stop calls, plus the director's own stop when a pass ends in mode None.
    EXPECT_EQ(stops, 3);

    log.clear();
    director->extrapolationMode = DirectorWrapMode::Loop;
    director->Play();
    Step(75);  // 2.5 s
    // Two whole passes and half of a third; at a wrap the end signal fires before the start
    // signal.
    EXPECT_EQ(log, (std::vector<std::string>{"0", "5", "10", "0", "5", "10", "0", "5"}));
}

TEST_F(Animated, AnimatorKeepsTheParametersCodeSets) {
    auto* animator = obj->AddComponent<Animator>();
    animator->SetBool("Grounded", true);
    animator->SetFloat("VerticalSpeed", -2.5f);
    Step();
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_FLOAT_EQ(animator->GetFloat("VerticalSpeed"), -2.5f);
}

}  // namespace
