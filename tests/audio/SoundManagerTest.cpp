/*
 * Tests the sound manager against the engine's audio players, mostly through the audio log, where
 * each played clip leaves an entry with its volume, delay and loop flag. The music and sound
 * switches are stored preferences that end up as base volumes of the two players. A test therefore
 * writes any preferences first and then calls MakeManager, whose single engine step lets Start
 * read them. The manager instance, the preferences and the notification event are shared by the
 * process, so the fixture clears or detaches them around each test.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"

using MyGame::SoundManager;

namespace {

struct SoundManagerTest : ::testing::Test {
    engine::Engine eng;
    SoundManager* sm = nullptr;
    int notifications = 0;
    int handler = 0;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Preferences::Close();  // an empty in-memory store: a fresh install
        engine::Debug::enabled = false;
        // The handler id is kept because the callback captures this fixture and has to be removed
        // before the fixture is destroyed.
        handler = SoundManager::MusicStatusChanged.Add([this](bool) { ++notifications; });
    }
    void TearDown() override {
        SoundManager::MusicStatusChanged.Remove(handler);
        engine::Debug::enabled = true;
    }
    // Builds the one manager under test. The effect source and clips are assigned before the step,
    // so they are in place when Start runs.
    void MakeManager() {
        auto* g = engine::GameObject::Create("SoundManager");
        sm = g->AddComponent<SoundManager>();
        sm->sfxSource = g->AddComponent<engine::AudioSource>();
        sm->coin.clip = engine::AudioClip::Create("coin", std::vector<float>(8000, 0.1f), 1, 8000);  // 1 s
        sm->BGM_title.clip = engine::AudioClip::Create("title", std::vector<float>(8000, 0.1f), 1, 8000);
        eng.Step(1.0 / 30);  // Start applies the switches
    }
    const engine::AudioLog& Log() { return *engine::AudioSystem::Get().log(); }
};

TEST_F(SoundManagerTest, FreshInstallHasMusicAndSoundOn) {
    MakeManager();
    EXPECT_FALSE(SoundManager::IsMusicOff());
    EXPECT_FALSE(SoundManager::IsSoundOff());
    EXPECT_FALSE(SoundManager::IsMuted());
    EXPECT_EQ(engine::MusicPlayer::Get().baseVolume(), 1.0f);
    EXPECT_EQ(engine::EffectPlayer::Get().baseVolume(), 1.0f);
    // Start wrote the sound switch back; the music switch stays unwritten until it is set.
    EXPECT_EQ(engine::Preferences::GetInt("SoundPreference", -1), 1);
}

TEST_F(SoundManagerTest, StoredSwitchesBecomeBaseVolumes) {
    // Both values must be stored before the manager exists, since they are applied in Start.
    engine::Preferences::SetInt("MusicPreference", 0);
    engine::Preferences::SetInt("SoundPreference", 0);
    MakeManager();
    EXPECT_EQ(engine::MusicPlayer::Get().baseVolume(), 0.0f);
    EXPECT_EQ(engine::EffectPlayer::Get().baseVolume(), 0.0f);
}

TEST_F(SoundManagerTest, MusicSwitchNotifications) {
    MakeManager();
    // Clears whatever setup may have counted, so only the calls below are measured.
    notifications = 0;
    SoundManager::SetMusicOn(true);
    SoundManager::SetMusicOn(true);
    EXPECT_EQ(notifications, 0);  // already on: no change, no notification
    SoundManager::SetMusicOn(false);
    SoundManager::SetMusicOn(false);
    EXPECT_EQ(notifications, 1);
    SoundManager::ToggleMusic();
    SoundManager::ToggleMusic();
    SoundManager::ToggleMusic();
    // One notification from before plus three toggles makes four; off, on, off, on leaves the
    // music on.
    EXPECT_EQ(notifications, 4);  // every toggle notifies
    EXPECT_FALSE(SoundManager::IsMusicOff());
}

TEST_F(SoundManagerTest, PauseLowersMusicOnlyWhenMusicIsOn) {
    MakeManager();
    SoundManager::SetMusicDown(true);
    EXPECT_FLOAT_EQ(engine::MusicPlayer::Get().baseVolume(), 0.3f);
    SoundManager::SetMusicDown(false);
    EXPECT_FLOAT_EQ(engine::MusicPlayer::Get().baseVolume(), 1.0f);
    // With music switched off, neither lowering nor restoring may raise the volume above 0.
    SoundManager::SetMusicOn(false);
    SoundManager::SetMusicDown(true);
    SoundManager::SetMusicDown(false);
    EXPECT_EQ(engine::MusicPlayer::Get().baseVolume(), 0.0f);
}

TEST_F(SoundManagerTest, NamedOperationsPlayTheirClips) {
    MakeManager();
    struct Case {
        void (*op)();
        const char* clip;
        engine::AudioPlayerKind player;
        float volumeRate;
        float delay;
        bool loop;
    };
    const Case cases[] = {
        {&SoundManager::BGMPlayMain, "BGM/Ray_at_midsummer", engine::AudioPlayerKind::Music, 0.6f, 0, true},
        {&SoundManager::BGMPlayMain2, "BGM/HAYABUSA", engine::AudioPlayerKind::Music, 0.7f, 0, true},
        {&SoundManager::BGMPlayTitle, "title", engine::AudioPlayerKind::Music, 1, 0, true},
        {&SoundManager::SEPlayCoin, "SE/Pomral/fcoin", engine::AudioPlayerKind::Effects, 5, 0, false},
        {&SoundManager::SEPlayJump, "SE/Pomral/flip_2", engine::AudioPlayerKind::Effects, 1, 0, false},
        {&SoundManager::SEPlayGrounded, "SE/poyo", engine::AudioPlayerKind::Effects, 0.9f, 0, false},
        {&SoundManager::SEPlayTrainBell_wait, "SE/train-bell1", engine::AudioPlayerKind::Effects, 1, 0.8f, false},
    };
    for (const Case& c : cases) {
        c.op();
        // Thirty frames make one second, which is past the longest delay in the table, 0.8 s.
        if (c.delay > 0) eng.Run(30);  // a delayed effect reaches the platform when its delay has passed
        const engine::AudioLogEntry* e = Log().Last({engine::AudioEvent::Play, c.player, c.clip});
        ASSERT_NE(e, nullptr) << c.clip << "\n" << Log().Describe();
        EXPECT_FLOAT_EQ(e->volumeRate, c.volumeRate) << c.clip;
        EXPECT_FLOAT_EQ(e->delay, c.delay) << c.clip;
        EXPECT_EQ(e->loop, c.loop) << c.clip;
    }
}

TEST_F(SoundManagerTest, PlaySoundKeepsToTheSimultaneousLimit) {
    MakeManager();
    // Nine requests are made for a limit of seven, so the last two are dropped without a log
    // entry.
    for (int i = 0; i < 9; ++i) sm->PlaySound(sm->coin);
    EXPECT_EQ(sm->coin.simultaneousPlayCount, 7);
    EXPECT_EQ(Log().Count({engine::AudioEvent::Play, "coin"}), 7u);
    // Each copy counts as playing for 0.7 of the clip's length.
    eng.Run(21);
    // 21 frames at 30 a second are 0.7 s, exactly that share of the 1 s clip, so all seven places
    // are free again.
    EXPECT_EQ(sm->coin.simultaneousPlayCount, 0);
    sm->PlaySound(sm->coin);
    EXPECT_EQ(Log().Count({engine::AudioEvent::Play, "coin"}), 8u);
}

TEST_F(SoundManagerTest, SecondManagerDestroysItself) {
    MakeManager();
    auto* second = engine::GameObject::Create("SoundManager2");
    second->AddComponent<SoundManager>();
    // No step is needed: adding the component already removes the second object, and the shared
    // instance still points to the first.
    EXPECT_EQ(SoundManager::Instance(), sm);
    EXPECT_EQ(engine::GameObject::Find("SoundManager2"), nullptr);
}

TEST_F(SoundManagerTest, SampleDownAveragesBands) {
    MakeManager();
    // Each bin holds its own index, so a band's value shows which bins went into it; eight
    // single-bin bands give 0 to 7 and a maximum of 7.
    for (size_t i = 0; i < sm->spectrum.size(); ++i) sm->spectrum[i] = static_cast<float>(i);
    sm->SampleDown();
    ASSERT_EQ(sm->sampleDownData.size(), 8u);
    EXPECT_FLOAT_EQ(sm->sampleDownData[3], 3.0f);  // power factor 1: one bin per band
    EXPECT_FLOAT_EQ(sm->maxVol, 7.0f);
    sm->powerFactor = 0.5f;  // bands without bins read as silence
    sm->SampleDown();
    // An average over no bins would divide by zero, so such a band has to be set to 0, even though
    // bin 1 itself holds 1.
    EXPECT_FLOAT_EQ(sm->sampleDownData[1], 0.0f);
}

}  // namespace
