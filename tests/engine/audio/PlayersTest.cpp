/*
 * Drives the effect and music players through simulated frames of 1/30 s and judges them by the
 * entries that reach the audio log. A play without a delay is logged at once, a delayed one only
 * when its wait is over, and a voice then ends with a Finish or a Stop. The players are reached
 * through Get(), and time moves only when the test runs frames. Expected frame numbers therefore
 * follow from clip length, pitch and delay.
 */
#include "AudioFixture.h"

using engine::AudioEvent;
using engine::AudioLogFilter;
using engine::AudioPlayerKind;
using engine::EffectPlayer;
using engine::MusicPlayer;

namespace {
// Names the player along with the event, so that effects and music do not count towards each
// other.
AudioLogFilter Of(AudioEvent event, AudioPlayerKind player, std::string clip = {}) {
    return {event, player, std::move(clip)};
}
}  // namespace

// The clip lengths set the frame counts used below: fcoin lasts 15 frames, train-bell1 and
// gameover 30, and HAYABUSA 60.
class PlayersTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        WriteClip("SE/Pomral/fcoin", 0.5);
        WriteClip("SE/train-bell1", 1.0);
        WriteClip("BGM/HAYABUSA", 2.0);
        WriteClip("BGM/gameover", 1.0);
    }
};

struct GainCase {
    float rate;
    float base;
    // The product of the two, held to at most 1: 1.3 * 0.5 gives 0.65, while 5 * 1 gives 1.
    float heard;
};

TEST_F(PlayersTest, EveryPlayIsLoggedAtRateTimesBaseVolumeClippedToOne) {
    const std::vector<GainCase> cases = {{1, 1, 1}, {0.6f, 0.5f, 0.3f}, {5, 1, 1}, {1.3f, 0.5f, 0.65f}, {1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " base " << c.base);
        EffectPlayer::Get().SetBaseVolume(c.base);
        EffectPlayer::Get().Play("SE/Pomral/fcoin", c.rate);
        // The same clip is played in each case, so the newest matching entry is the one that
        // belongs to this case. No frame has to run first, as there is no delay.
        const auto* e = Log().Last(Of(AudioEvent::Play, AudioPlayerKind::Effects, "SE/Pomral/fcoin"));
        ASSERT_TRUE(e);
        EXPECT_FLOAT_EQ(e->volumeRate, c.rate);
        EXPECT_FLOAT_EQ(e->baseVolume, c.base);
        EXPECT_NEAR(e->volume, c.heard, 1e-6);
        EXPECT_FALSE(e->loop);
        EXPECT_FLOAT_EQ(e->pitch, 1);
    }
}

TEST_F(PlayersTest, ADelayedEffectStartsAfterItsDelayInRealTimeEvenWhenTimeIsFrozen) {
    eng.Run(3);
    engine::Time::timeScale = 0;  // the game's pause: sound keeps real time
    EffectPlayer::Get().Play("SE/train-bell1", 1, 0.8f);
    // The delay of 0.8 s is 24 frames. After 23 nothing may have started; the next frame, 3 + 24 =
    // 27, starts it.
    eng.Run(23);
    EXPECT_EQ(Log().Count(Of(AudioEvent::Play, AudioPlayerKind::Effects)), 0u) << Dump();
    eng.Run(1);
    const auto* e = Log().Last(Of(AudioEvent::Play, AudioPlayerKind::Effects, "SE/train-bell1"));
    ASSERT_TRUE(e) << Dump();
    EXPECT_EQ(e->requestFrame, 3);
    EXPECT_EQ(e->frame, 27);
    EXPECT_FLOAT_EQ(e->delay, 0.8f);
    EXPECT_NEAR(e->realTime - e->requestTime, 0.8, 1e-6);
    EXPECT_DOUBLE_EQ(e->time, 0.1);  // scaled time stood still at frame 3
}

struct LengthCase {
    float pitch;
    // The clip's 0.5 s divided by the pitch, rounded up to whole frames: at pitch 2 it is 7.5
    // frames, so the end is seen on the 8th.
    int framesToEnd;  // 1/30 s frames from the start
};

TEST_F(PlayersTest, AnEffectCompletesAfterItsClipLengthOverPitchAndThenRunsItsAction) {
    for (const LengthCase c : {LengthCase{1, 15}, LengthCase{2, 8}, LengthCase{0.5f, 30}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        int completions = 0;
        const auto id = EffectPlayer::Get().Play("SE/Pomral/fcoin", 1, 0, c.pitch, false, [&] { ++completions; });
        eng.Run(c.framesToEnd - 1);
        EXPECT_TRUE(EffectPlayer::Get().IsPlaying(id));
        EXPECT_EQ(completions, 0);
        eng.Run(1);
        EXPECT_FALSE(EffectPlayer::Get().IsPlaying(id));
        EXPECT_EQ(completions, 1);
        const auto* end = Log().Last(AudioEvent::Finish);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->voice, id);
        // Runs on well past the end to show that the action fires once and is not repeated on
        // later frames.
        eng.Run(30);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(PlayersTest, ALoopingOrStoppedEffectNeverCompletes) {
    int completions = 0;
    auto& fx = EffectPlayer::Get();
    const auto loop = fx.Play("SE/Pomral/fcoin", 1, 0, 1, true, [&] { ++completions; });
    const auto once = fx.Play("SE/Pomral/fcoin", 1, 0, 1, false, [&] { ++completions; });
    eng.Run(5);
    fx.Stop(once);
    eng.Run(60);  // four times round the loop
    EXPECT_TRUE(fx.IsPlaying(loop));
    EXPECT_EQ(completions, 0);
    // Without an id, Stop ends whatever still plays. Together with the stop by id above that makes
    // two Stop entries, and neither may run an action.
    fx.Stop();
    EXPECT_FALSE(fx.IsPlaying(loop));
    EXPECT_EQ(Log().Count(AudioEvent::Stop), 2u);
    EXPECT_EQ(completions, 0);
}

TEST_F(PlayersTest, ACompletionActionMayPlayTheNextEffect) {
    auto& fx = EffectPlayer::Get();
    // The action starts a new effect while the player is still handling the end of the old one, so
    // that handling has to cope with an effect being added. The bell starts in the same frame, 15,
    // and is the only one left playing.
    fx.Play("SE/Pomral/fcoin", 1, 0, 1, false, [&] { fx.Play("SE/train-bell1", 0.5f); });
    eng.Run(15);
    const auto* e = Log().Last(Of(AudioEvent::Play, AudioPlayerKind::Effects, "SE/train-bell1"));
    ASSERT_TRUE(e) << Dump();
    EXPECT_EQ(e->frame, 15);
    EXPECT_EQ(fx.playingCount(), 1u);
}

TEST_F(PlayersTest, PausingEffectsHoldsTheirClockAndTheirDelay) {
    auto& fx = EffectPlayer::Get();
    int completions = 0;
    const auto now = fx.Play("SE/Pomral/fcoin", 1, 0, 1, false, [&] { ++completions; });
    fx.Play("SE/train-bell1", 1, 0.5f);
    eng.Run(6);
    // Six frames have passed: fcoin has 9 of its 15 left, and the bell has 9 of the 15 frames of
    // its delay left. Both must still have them after the 90 paused frames.
    fx.Pause();
    EXPECT_EQ(Log().Count(AudioEvent::Pause), 1u);  // the delayed one has not started
    eng.Run(90);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Log().Count(Of(AudioEvent::Play, AudioPlayerKind::Effects, "SE/train-bell1")), 0u);
    fx.Resume();
    eng.Run(8);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(fx.IsPlaying(now));
    eng.Run(1);  // 6 + 9 frames of play: the clip's 0.5 s
    EXPECT_EQ(completions, 1);
    eng.Run(1);  // the bell waited 6 + 10 frames of its 0.5 s
    EXPECT_EQ(Log().Count(Of(AudioEvent::Play, AudioPlayerKind::Effects, "SE/train-bell1")), 1u) << Dump();
}

TEST_F(PlayersTest, ChangingTheMusicBaseVolumeChangesThePlayingTrack) {
    auto& music = MusicPlayer::Get();
    music.Play("BGM/HAYABUSA", 0.7f);
    eng.Run(10);
    // Takes effect without another frame: 0.7 * 0.3 = 0.21, logged on frame 10.
    music.SetBaseVolume(0.3f);
    const auto* v = Log().Last(Of(AudioEvent::Volume, AudioPlayerKind::Music, "BGM/HAYABUSA"));
    ASSERT_TRUE(v) << Dump();
    EXPECT_NEAR(v->volume, 0.21f, 1e-6);
    EXPECT_FLOAT_EQ(v->baseVolume, 0.3f);
    EXPECT_EQ(v->frame, 10);
    music.SetBaseVolume(0);
    EXPECT_FLOAT_EQ(Log().Last(AudioEvent::Volume)->volume, 0);
    // A track started while the base is 0 is silent, and comes up when the base does.
    music.Play("BGM/gameover", 1);
    EXPECT_FLOAT_EQ(Log().Last(Of(AudioEvent::Play, AudioPlayerKind::Music, "BGM/gameover"))->volume, 0);
    // The track's own rate has to be kept apart from the base. If only the product 0 were
    // remembered, no later base volume could bring the track back.
    music.SetBaseVolume(1);
    EXPECT_FLOAT_EQ(Log().Last(AudioEvent::Volume)->volume, 1);
    // Effects are not touched by the music's base volume.
    EXPECT_EQ(Log().Count({AudioEvent::Volume, AudioPlayerKind::Effects}), 0u);
}

TEST_F(PlayersTest, TheSameMusicWithoutDuplicateGoesOnAndWithDuplicateStartsAgain) {
    auto& music = MusicPlayer::Get();
    music.Play("BGM/HAYABUSA", 0.7f);
    eng.Run(20);
    music.Play("BGM/HAYABUSA", 0.7f);
    // The whole request is ignored, its rate included, so volumeRate() stays at 0.7. The position
    // of 20 frames shows that the first voice simply ran on.
    music.Play(engine::AudioClip::Load("BGM/HAYABUSA"), 0.2f);  // by clip: the same track
    EXPECT_EQ(Log().Count(Of(AudioEvent::Play, AudioPlayerKind::Music)), 1u) << Dump();
    EXPECT_EQ(Log().Count(AudioEvent::Stop), 0u);
    EXPECT_FLOAT_EQ(music.volumeRate(), 0.7f);
    EXPECT_NEAR(engine::AudioSystem::Get().Position(music.voice()), 20.0 / 30, 1e-6);

    // The arguments after the rate are delay, pitch, loop and duplicate. Duplicate forces a
    // restart: the old voice logs a Stop and the new one stands at position 0.
    music.Play("BGM/HAYABUSA", 0.7f, 0, 1, true, true);
    EXPECT_EQ(Log().Count(Of(AudioEvent::Play, AudioPlayerKind::Music)), 2u);
    EXPECT_EQ(Log().Count(Of(AudioEvent::Stop, AudioPlayerKind::Music)), 1u);
    EXPECT_DOUBLE_EQ(engine::AudioSystem::Get().Position(music.voice()), 0);
}

TEST_F(PlayersTest, MusicLoopsAndANewTrackWithADelayCutsTheOldOneAtOnce) {
    auto& music = MusicPlayer::Get();
    music.Play("BGM/HAYABUSA", 0.6f);
    eng.Run(150);  // 5 s: two and a half times round
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(Log().Count(AudioEvent::Finish), 0u);
    EXPECT_TRUE(Log().Last(AudioEvent::Play)->loop);

    // The old track stops on frame 150, when the request is made, and not when the new one starts
    // 15 frames later. In between, the waiting track is already the current clip.
    music.Play("BGM/gameover", 1, 0.5f, 1, false);
    const auto* stop = Log().Last(Of(AudioEvent::Stop, AudioPlayerKind::Music, "BGM/HAYABUSA"));
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->frame, 150);
    EXPECT_TRUE(music.isPlaying());  // waiting counts as playing
    EXPECT_EQ(music.currentClip()->name(), "gameover");
    eng.Run(15);
    const auto* play = Log().Last(Of(AudioEvent::Play, AudioPlayerKind::Music, "BGM/gameover"));
    ASSERT_TRUE(play) << Dump();
    EXPECT_EQ(play->frame, 165);
    eng.Run(30);  // the phrase does not loop: it ends after its 1 s
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.currentClip(), nullptr);
}

TEST_F(PlayersTest, PausedMusicHoldsItsPlaceAndPlayingItAgainResumesIt) {
    auto& music = MusicPlayer::Get();
    music.Play("BGM/HAYABUSA");
    eng.Run(12);
    music.Pause();
    EXPECT_TRUE(music.isPaused());
    EXPECT_FALSE(music.isPlaying());
    // Longer than the 60-frame clip, so a position that still moved would not stay at 12 frames.
    eng.Run(100);
    EXPECT_NEAR(engine::AudioSystem::Get().Position(music.voice()), 12.0 / 30, 1e-6);
    // Asking for the paused track again continues the same voice: one Resume is logged and no
    // second Play.
    music.Play("BGM/HAYABUSA");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(Log().Count(Of(AudioEvent::Resume, AudioPlayerKind::Music)), 1u);
    EXPECT_EQ(Log().Count(Of(AudioEvent::Play, AudioPlayerKind::Music)), 1u);
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.currentClip(), nullptr);
    music.Resume();  // nothing to resume
    EXPECT_EQ(Log().Count(Of(AudioEvent::Resume, AudioPlayerKind::Music)), 1u);
}

TEST_F(PlayersTest, ADelayedPlayStoppedBeforeItsStartIsNeverHeard) {
    MusicPlayer::Get().Play("BGM/gameover", 1, 0.5f);
    const auto fx = EffectPlayer::Get().Play("SE/train-bell1", 1, 0.8f);
    // Shorter than both delays (15 and 24 frames), while the 60 frames after the stops outlast
    // both. The log must stay wholly empty: a voice that never started does not log a Stop either.
    eng.Run(5);
    MusicPlayer::Get().Stop();
    EffectPlayer::Get().Stop(fx);
    eng.Run(60);
    EXPECT_TRUE(Log().entries().empty()) << Dump();
}

TEST_F(PlayersTest, AnotherBackendTakesOverWhatIsSounding) {
    MusicPlayer::Get().Play("BGM/HAYABUSA");
    MusicPlayer::Get().Pause();
    auto next = std::make_shared<engine::HeadlessAudioBackend>();
    // The new backend starts with its own log, so the Play and the Pause found there were issued
    // to it during the switch. A paused track has to arrive paused.
    engine::AudioSystem::Get().SetBackend(next);
    EXPECT_EQ(next->liveVoiceCount(), 1u);
    EXPECT_EQ(next->log()->Count(AudioEvent::Play), 1u);
    EXPECT_EQ(next->log()->Count(AudioEvent::Pause), 1u);
}
