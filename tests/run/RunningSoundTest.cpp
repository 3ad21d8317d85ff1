#include "audio/RunningSound.h"
#include "audio/SoundManager.h"
#include "run/MainSceneFixture.h"

namespace sdtest {
namespace {

using MyGame::SoundManager;

class RunningSoundTest : public MainSceneFixture {
protected:
    static size_t Count(engine::AudioEvent e) {
        return engine::AudioSystem::Get().log()->Count({e, MyGame::RunningSound::kPath});
    }
    // Asked to play and not stopped since, as the audio service was told.
    static bool Sounding() {
        using engine::AudioEvent;
        return Count(AudioEvent::Play) > Count(AudioEvent::Stop) + Count(AudioEvent::Finish);
    }
    static void Switches(bool music, bool sound, bool muted) {
        SoundManager::SetMusicOn(music);
        SoundManager::SetSoundOn(sound);
        engine::Preferences::SetInt(SoundManager::MUTE_PREF_KEY, muted ? SoundManager::MUTED : SoundManager::UN_MUTED);
    }
};

// Only a run with the music off, the sound on and nothing muted hears the train; changing a switch mid-run
// starts or stops it, quietly under the effects.
TEST_F(RunningSoundTest, PlaysUnderARunOnlyWithTheMusicOffAndTheSoundOn) {
    struct Case {
        bool music, sound, muted, heard;
    };
    const Case cases[] = {
        {false, true, false, true},  {true, true, false, false},  {false, false, false, false},
        {false, true, true, false},  {true, false, false, false}, {false, true, false, true},
    };
    StartAtOnce();
    for (const Case& c : cases) {
        Switches(c.music, c.sound, c.muted);
        Frames(2);
        EXPECT_EQ(Sounding(), c.heard) << "music " << c.music << ", sound " << c.sound << ", muted " << c.muted;
    }
    const engine::AudioLogEntry* play = engine::AudioSystem::Get().log()->Last({engine::AudioEvent::Play, MyGame::RunningSound::kPath});
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->loop);
    EXPECT_GT(play->volume, 0.05f);
    EXPECT_LT(play->volume, 0.5f) << "a quiet bed under the effects";
}

// The countdown is silent; the run plays it once, however long it goes on; a pause, a lost life, the game over
// and the goal each stop it, and the run going on again brings it back.
TEST_F(RunningSoundTest, StopsWheneverTheRunIsNotInProgress) {
    Switches(false, true, false);
    int countdown = 0;
    for (; countdown < 400 && gm->Status != GameStatus::GameInProgress; ++countdown) {
        EXPECT_FALSE(Sounding()) << "in the countdown";
        Frames(1);
    }
    ASSERT_EQ(gm->Status, GameStatus::GameInProgress);
    ASSERT_GT(countdown, 30);
    Frames(30);
    EXPECT_TRUE(Sounding());
    EXPECT_EQ(Count(engine::AudioEvent::Play), 1u) << "asked for once, not every frame";

    gm->Pause();
    Frames(2);
    EXPECT_FALSE(Sounding()) << "paused";
    gm->UnPause();
    Frames(2);
    EXPECT_TRUE(Sounding()) << "after the pause";
    for (GameStatus end : {GameStatus::LifeLost, GameStatus::GameOver, GameStatus::GoalReached}) {
        gm->SetStatus(end);
        Frames(2);
        EXPECT_FALSE(Sounding()) << static_cast<int>(end);
        gm->SetStatus(GameStatus::GameInProgress);
        Frames(2);
        EXPECT_TRUE(Sounding()) << "going on after " << static_cast<int>(end);
    }
}

}  // namespace
}  // namespace sdtest
