#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace MyGame {

// A clip assigned on the sound manager, with the count of its copies now playing through PlaySound.
struct Sound {
    std::shared_ptr<engine::AudioClip> clip;
    int simultaneousPlayCount = 0;
};

enum class PlayingState { Playing = 0, Paused = 1, Stopped = 2 };

// The game's one entry point for sound: every piece of music and every effect is asked for by name. Keeps the
// music and sound switches in the preference store and applies them as the players' base volumes.
class SoundManager : public engine::Component, public engine::SingleInstance<SoundManager> {
public:
    static constexpr const char* MUSIC_PREF_KEY = "MusicPreference";
    static constexpr const char* SOUND_PREF_KEY = "SoundPreference";
    static constexpr const char* MUTE_PREF_KEY = "MutePreference";
    static constexpr int MUSIC_ON = 1, MUSIC_OFF = 0;
    static constexpr int SOUND_ON = 1, SOUND_OFF = 0;
    static constexpr int MUTED = 1, UN_MUTED = 0;

    // Clip settings.
    Sound BGM_main, BGM_main2, BGM_title, BGM_gameOver;
    Sound button, close, tick, coin, move, damage, die, rewarded, pay, levelup;

    int maxSimultaneousSounds = 7;
    engine::Ref<engine::AudioSource> bgmSource, sfxSource, specialSfxSource;
    PlayingState musicState = PlayingState::Stopped;

    std::vector<float> spectrum = std::vector<float>(1024, 0.0f);
    std::vector<float> sampleDownData;
    int numberOfSample = 8;
    float maxVol = 0;
    int FFTsamplePerSecond = 30;
    float powerFactor = 1;

    static engine::Signal<bool> MusicStatusChanged;
    static engine::Signal<bool> SoundStatusChanged;

    // Scales what the switches give (1 on, 0 off) for a while, without touching the stored switches: the
    // title's demo run plays quieter. 1 by default; kept inside [0, 1]. Applied at once and by every
    // switch or pause change until set back.
    static void SetVolumeScale(float scale);
    static float volumeScale();

    void Awake() override;
    void Start() override;
    void OnDestroy() override { ReleaseInstance(this); }

    // Music.
    static void BGMPlayMain();
    static void BGMPlayMain2();
    static void BGMPlayTitle();
    static void BGMPlayGameOver();

    // Effects.
    // Readies the effects a run plays (read and decoded), so the first coin or jump reads no file mid-run.
    static void PrepareRunEffects();
    static void SEPlayCoin();
    static void SEPlayOpen();
    static void SEPlayClose();
    static void SEPlayMove();
    static void SEPlayDamage();
    static void SEPlayDie();
    static void SEPlayTick();
    static void SEPlayCorrect();
    static void SEPlayGrounded();
    static void SEPlayHit();
    static void SEPlayLevelUp();
    static void SEPlayRewarded();
    static void SEPlayPay();
    static void SEPlayGetCoins();
    static void SEPlayGameOver();
    static void SEItemUse();
    static void SEPlayUnlock();
    static void SEPlayStarGet();
    static void SEPlayMagnet();
    static void SEPlayMultiplier();
    static void SEPlayDestroy();
    static void SEPlayStageSelect();
    static void SEPlayJump();
    static void SEPlayTrainBell();
    // A countdown number, and its "GO!".
    static void SEPlayCountdown(bool go);
    // A near miss.
    static void SEPlayNearMiss();
    static void SEPlayTrainBell_wait();

    // Switches.
    static bool IsMusicOff();
    static bool IsSoundOff();
    static bool IsMuted();
    static void SetMusicOn(bool isOn);
    static void SetSoundOn(bool isOn);
    static void ToggleMusic();
    static void ToggleSound();
    static void SetMusicDown(bool downFlg);

    // Direct playback on the component's own sources.
    void PlayMusic(std::shared_ptr<engine::AudioClip> music, bool loop);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();
    void PlaySound(Sound& sound, bool isSpecialSound = false, bool autoScaleVolume = true, float maxVolumeScale = 1);

    // Spectrum sampling; nothing starts it on its own.
    engine::Sequence GetFFTData();
    void SampleDown();

private:
    engine::Sequence PlaySoundSequence(Sound* sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale);
    static void PlayEffect(std::string_view path, float volumeRate, float delay = 0);
    static void PlayEffect(Sound SoundManager::*clip, float volumeRate, float delay = 0);
};

}  // namespace MyGame
