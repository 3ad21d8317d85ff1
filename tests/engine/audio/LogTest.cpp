/*
 * Plays thousands of short effects frame by frame, then checks the log they leave behind. The log
 * keeps a bounded run of recent entries, while its counts go on covering entries that have been
 * dropped, until it is cleared. The second test adds entries by hand to a ring of three.
 */
#include "AudioFixture.h"

using engine::AudioEvent;
using engine::AudioLog;
using engine::AudioPlayerKind;
using engine::EffectPlayer;

// A long headless run (a bot swiping for hours) must not grow the record of what it played.
TEST_F(AudioFixture, ALongRunKeepsTheNewestEntriesAndExactCounts) {
    WriteClip("SE/move", 0.05);
    WriteClip("SE/Pomral/fcoin", 0.05);
    constexpr int kFrames = 6000;
    for (int i = 0; i < kFrames; ++i) {
        // Every third play, starting with frame 0, is the coin: 2000 of the 6000.
        EffectPlayer::Get().Play(i % 3 == 0 ? "SE/Pomral/fcoin" : "SE/move", 1.3f);
        eng.Run(1);
    }
    // A 0.05 s clip lasts one and a half frames, so the last plays need these extra frames to log
    // their Finish.
    eng.Run(5);
    const AudioLog& log = Log();
    EXPECT_LE(log.entries().size(), AudioLog::kDefaultCapacity);
    EXPECT_EQ(log.size(), log.entries().size());
    EXPECT_EQ(log.total(), 2u * kFrames);
    EXPECT_EQ(log.Count(AudioEvent::Play), static_cast<size_t>(kFrames));
    EXPECT_EQ(log.Count(AudioEvent::Finish), static_cast<size_t>(kFrames));
    EXPECT_EQ(log.Count({AudioEvent::Play, "fcoin"}), static_cast<size_t>(kFrames / 3));
    EXPECT_EQ(log.Count({AudioEvent::Play, AudioPlayerKind::Effects, "SE/move"}), static_cast<size_t>(kFrames * 2 / 3));
    EXPECT_EQ(log.Count({AudioEvent::Play, AudioPlayerKind::Music}), 0u);
    // The newest entries are the ones kept, oldest first.
    const auto kept = log.entries();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(log.Last(AudioEvent::Play)->frame, kFrames - 1);
    EXPECT_EQ(kept.back().event, AudioEvent::Finish);
    EXPECT_EQ(log.Find(AudioEvent::Play).size() + log.Find(AudioEvent::Finish).size(), kept.size());

    Log().Describe();  // names how many were dropped, and does not fail on a full ring
    engine::AudioSystem::Get().log()->Clear();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Log().Count(AudioEvent::Play), 0u);
}

TEST(AudioLogRing, OverwritesTheOldestWhenFull) {
    // Voices 3, 4 and 5 survive. The names alternate clip1, clip0, clip1, clip0, clip1, so clip1
    // counts 3 although voice 1 was overwritten.
    AudioLog log(3);
    for (int i = 1; i <= 5; ++i) {
        engine::AudioLogEntry e;
        e.voice = static_cast<engine::VoiceId>(i);
        e.clipName = "clip" + std::to_string(i % 2);
        log.Add(e);
    }
    const auto kept = log.entries();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].voice, 3u);
    EXPECT_EQ(kept[2].voice, 5u);
    EXPECT_EQ(log.Count({AudioEvent::Play, "clip1"}), 3u);
    EXPECT_EQ(log.Last({AudioEvent::Play, "clip0"})->voice, 4u);
    EXPECT_EQ(log.Describe().find("2 older entries"), 0u);
}
