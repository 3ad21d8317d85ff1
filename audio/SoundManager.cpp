/*
 * Sends music and effect requests to two shared engine players, by file path or by a clip held on
 * the live manager, and also drives the component's own audio sources. The on/off switches live in
 * the preferences and reach the shared players as base volumes, multiplied by one scale common to
 * the whole file, so switching off silences those players without stopping them. Start applies the
 * stored switches again. musicState follows bgmSource alone and knows nothing of the shared music
 * player. Coroutines limit overlapping copies of a clip and sample the spectrum into bands.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"

namespace MyGame {

engine::Signal<bool> SoundManager::MusicStatusChanged;
engine::Signal<bool> SoundManager::SoundStatusChanged;
namespace {
float scale = 1.0f;
// Static state outlives any manager, so destroying one leaves the listeners and the scale in
// place; this callback is what returns them to their initial values. The constant exists so that
// the registration runs during static initialization.
const bool registered = engine::ProcessState::Register("SoundManager", [] {
    SoundManager::MusicStatusChanged.Clear();
    SoundManager::SoundStatusChanged.Clear();
    scale = 1.0f;
});
void SetMusicBase(float volume) { engine::MusicPlayer::Get().SetBaseVolume(volume * scale); }
void SetEffectBase(float volume) { engine::EffectPlayer::Get().SetBaseVolume(volume * scale); }
}  // namespace

void SoundManager::SetVolumeScale(float s) {
    // Infinity and NaN fall back to 1; NaN needs the test because clamp would let it through.
    // Finite values are clamped, so 1.7 becomes 1 and -0.2 becomes 0.
    scale = std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 1.0f;
    // The base is rebuilt from the switch, so this also ends a reduction made by SetMusicDown:
    // with music on and a scale of 0.5 the base becomes 0.5, even if it was lowered before.
    SetMusicBase(IsMusicOff() ? 0.0f : 1.0f);
    SetEffectBase(IsSoundOff() ? 0.0f : 1.0f);
}

float SoundManager::volumeScale() { return scale; }

namespace {
// A clip setting of the live manager; none when there is no manager.
std::shared_ptr<engine::AudioClip> ClipOf(Sound SoundManager::*setting) {
    // The member pointer lets static callers name a clip without holding a manager. Null means
    // either no manager or no clip assigned, and the callers then play nothing.
    SoundManager* sm = SoundManager::Instance();
    return sm ? (sm->*setting).clip : nullptr;
}

void PlayMusicPath(std::string_view path, float volumeRate, float delay = 0) {
    engine::MusicPlayer::Get().Play(path, volumeRate, delay, 1.0f, true, false);
}
void PlayMusicClip(Sound SoundManager::*setting, float volumeRate, float delay = 0) {
    if (auto clip = ClipOf(setting)) engine::MusicPlayer::Get().Play(clip, volumeRate, delay, 1.0f, true, false);
}
}  // namespace

void SoundManager::Awake() {
    if (!ClaimInstance(this, true)) return;
}

void SoundManager::Start() {
    // The stored switches become the players' base volumes (the sound switch is written back and saved).
    SetMusicOn(!IsMusicOff());
    SetSoundOn(!IsSoundOff());
}

// ---- music ----

void SoundManager::BGMPlayMain() { PlayMusicPath("BGM/Ray_at_midsummer", 0.6f); }
void SoundManager::BGMPlayMain2() { PlayMusicPath("BGM/HAYABUSA", 0.7f); }
void SoundManager::BGMPlayTitle() { PlayMusicClip(&SoundManager::BGM_title, 1.0f); }
void SoundManager::BGMPlayGameOver() { PlayMusicClip(&SoundManager::BGM_gameOver, 1.0f, 0.5f); }

// ---- effects ----

void SoundManager::PlayEffect(std::string_view path, float volumeRate, float delay) {
    engine::EffectPlayer::Get().Play(path, volumeRate, delay, 1.0f, false, {});
}
void SoundManager::PlayEffect(Sound SoundManager::*setting, float volumeRate, float delay) {
    if (auto clip = ClipOf(setting)) engine::EffectPlayer::Get().Play(clip, volumeRate, delay, 1.0f, false, {});
}

void SoundManager::PrepareRunEffects() {
    auto& effects = engine::EffectPlayer::Get();
    // These paths repeat the literals in the SEPlay methods below. A path changed there must be
    // changed here too, or the new file is not prepared before the run.
    for (const char* path : {"SE/Pomral/fcoin", "SE/poyo", "SE/Pomral/flip_2", "SE/KokaLabo/title1",
                             "SE/Otologic/Quiz-Correct1", "SE/statusup2", "SE/train-bell1", "SE/explosion04",
                             "SE/near-miss", "SE/countdown", "SE/countdown-go", "SE/magnet", "SE/multiplier"})
        effects.Prepare(path);
    if (SoundManager* sm = Instance())
        for (Sound SoundManager::*s : {&SoundManager::move, &SoundManager::damage, &SoundManager::die,
                                       &SoundManager::tick, &SoundManager::coin})
            engine::AudioSystem::Get().Prepare((sm->*s).clip);
}

void SoundManager::SEPlayCoin() { PlayEffect("SE/Pomral/fcoin", 5.0f); }
void SoundManager::SEPlayOpen() { PlayEffect(&SoundManager::button, 1.0f); }
void SoundManager::SEPlayClose() { PlayEffect(&SoundManager::close, 1.0f); }
void SoundManager::SEPlayMove() { PlayEffect(&SoundManager::move, 1.3f); }
void SoundManager::SEPlayDamage() { PlayEffect(&SoundManager::damage, 1.0f); }
void SoundManager::SEPlayDie() { PlayEffect(&SoundManager::die, 1.0f); }
void SoundManager::SEPlayCountdown(bool go) { PlayEffect(go ? "SE/countdown-go" : "SE/countdown", 0.8f); }
void SoundManager::SEPlayNearMiss() { PlayEffect("SE/near-miss", 0.7f); }
void SoundManager::SEPlayTick() { PlayEffect(&SoundManager::tick, 1.0f); }
void SoundManager::SEPlayCorrect() { PlayEffect("SE/Otologic/Quiz-Correct1", 1.0f); }
void SoundManager::SEPlayGrounded() { PlayEffect("SE/poyo", 0.9f); }
void SoundManager::SEPlayHit() { PlayEffect("SE/KokaLabo/title1", 1.0f); }
void SoundManager::SEPlayLevelUp() { PlayEffect(&SoundManager::levelup, 1.0f); }
void SoundManager::SEPlayRewarded() { PlayEffect(&SoundManager::rewarded, 1.0f); }
void SoundManager::SEPlayPay() { PlayEffect("SE/clearing1", 1.0f); }
void SoundManager::SEPlayGetCoins() { PlayEffect("SE/coin_2", 1.0f); }
void SoundManager::SEPlayGameOver() { PlayEffect("SE/Onmtp-Impact06-1", 1.0f); }
void SoundManager::SEItemUse() { PlayEffect("SE/KokaLabo/title1", 1.0f); }
void SoundManager::SEPlayUnlock() { PlayEffect("SE/Pomral/unlock", 1.0f); }
void SoundManager::SEPlayStarGet() { PlayEffect("SE/statusup2", 1.0f); }
void SoundManager::SEPlayMagnet() { PlayEffect("SE/magnet", 1.0f); }
void SoundManager::SEPlayMultiplier() { PlayEffect("SE/multiplier", 1.0f); }
void SoundManager::SEPlayDestroy() { PlayEffect("SE/explosion04", 1.0f); }
void SoundManager::SEPlayStageSelect() { PlayEffect("SE/Pomral/jump", 1.0f); }
void SoundManager::SEPlayJump() { PlayEffect("SE/Pomral/flip_2", 1.0f); }
void SoundManager::SEPlayTrainBell() { PlayEffect("SE/train-bell1", 1.0f, 0.8f); }
void SoundManager::SEPlayTrainBell_wait() { PlayEffect("SE/train-bell1", 1.0f, 0.8f); }

// ---- switches ----

bool SoundManager::IsMusicOff() { return engine::Preferences::GetInt(MUSIC_PREF_KEY, MUSIC_ON) == MUSIC_OFF; }
// A missing key counts as on, and so does any stored value other than SOUND_OFF.
bool SoundManager::IsSoundOff() { return engine::Preferences::GetInt(SOUND_PREF_KEY, SOUND_ON) == SOUND_OFF; }
// Mute is a separate key that the base volumes here do not take into account; a caller that cares
// tests it itself, as RunningSound does.
bool SoundManager::IsMuted() { return engine::Preferences::GetInt(MUTE_PREF_KEY, UN_MUTED) == MUTED; }

void SoundManager::SetMusicOn(bool isOn) {
    int previous = engine::Preferences::GetInt(MUSIC_PREF_KEY, MUSIC_ON);
    int now = isOn ? MUSIC_ON : MUSIC_OFF;
    engine::Preferences::SetInt(MUSIC_PREF_KEY, now);
    SetMusicBase(isOn ? 1.0f : 0.0f);
    // Raised last, so a listener that reads the switch sees the new value, and skipped when the
    // stored value did not change.
    if (previous != now) MusicStatusChanged.Raise(isOn);
}

void SoundManager::SetSoundOn(bool isOn) {
    engine::Preferences::SetInt(SOUND_PREF_KEY, isOn ? SOUND_ON : SOUND_OFF);
    engine::Preferences::Save();
    SetEffectBase(isOn ? 1.0f : 0.0f);
}

void SoundManager::ToggleMusic() {
    SoundManager* sm = Instance();
    bool nowOn;
    if (IsMusicOff()) {
        engine::Preferences::SetInt(MUSIC_PREF_KEY, MUSIC_ON);
        SetMusicBase(1.0f);
        // Only a paused track resumes; one ended by StopMusic stays stopped. Without a manager,
        // just the preference and the base volume change.
        if (sm && sm->musicState == PlayingState::Paused) sm->ResumeMusic();
        nowOn = true;
    } else {
        engine::Preferences::SetInt(MUSIC_PREF_KEY, MUSIC_OFF);
        SetMusicBase(0.0f);
        if (sm && sm->musicState == PlayingState::Playing) sm->PauseMusic();
        nowOn = false;
    }
    // A toggle flips the switch every time, so no comparison with the previous value is needed.
    MusicStatusChanged.Raise(nowOn);
}

// The current off state is exactly the new on value: off gives true and switches the sound on.
void SoundManager::ToggleSound() { SetSoundOn(IsSoundOff()); }

void SoundManager::SetMusicDown(bool downFlg) {
    // With music off the base must stay 0; otherwise ending the reduction would set it back to
    // full volume.
    if (IsMusicOff()) return;
    // The reduction is not stored, so the next switch or scale change overwrites it. With a scale
    // of 0.5, lowered music gets 0.3 * 0.5 = 0.15.
    SetMusicBase(downFlg ? 0.3f : 1.0f);
}

// ---- direct playback ----

void SoundManager::PlayMusic(std::shared_ptr<engine::AudioClip> music, bool loop) {
    // Without a source the state is left alone, so a later pause or toggle does not act on a track
    // that never began.
    if (!bgmSource) return;
    bgmSource->SetClip(std::move(music));
    bgmSource->SetLoop(loop);
    bgmSource->Play();
    musicState = PlayingState::Playing;
}

void SoundManager::PauseMusic() {
    if (musicState != PlayingState::Playing) return;
    if (bgmSource) bgmSource->Pause();
    musicState = PlayingState::Paused;
}

void SoundManager::ResumeMusic() {
    // Resuming is valid only from Paused, so a call after StopMusic cannot mark a stopped track as
    // playing.
    if (musicState != PlayingState::Paused) return;
    if (bgmSource) bgmSource->UnPause();
    musicState = PlayingState::Playing;
}

void SoundManager::StopMusic() {
    if (bgmSource) bgmSource->Stop();
    musicState = PlayingState::Stopped;
}

void SoundManager::PlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale) {
    // The sequence keeps the address of the sound across its wait, so the object must outlive it;
    // the manager's own clip members suit this.
    StartSequence(PlaySoundSequence(&sound, isSpecialSound, autoScaleVolume, maxVolumeScale));
}

engine::Sequence SoundManager::PlaySoundSequence(Sound* sound, bool isSpecialSound, bool autoScaleVolume,
                                                 float maxVolumeScale) {
    // With the default limit of 7, an eighth overlapping request is dropped before it touches the
    // count.
    if (sound->simultaneousPlayCount >= maxSimultaneousSounds) co_return;
    ++sound->simultaneousPlayCount;
    // The count already includes this copy, so the divisor is at least 1. At a maximum of 1, the
    // first copy plays at 1, the second at 0.5 and the third at about 0.33.
    float volume = autoScaleVolume ? maxVolumeScale / static_cast<float>(sound->simultaneousPlayCount) : maxVolumeScale;
    engine::AudioSource* source = isSpecialSound && specialSfxSource ? specialSfxSource.get() : sfxSource.get();
    float length = sound->clip ? sound->clip->length() : 0.0f;
    if (source && sound->clip) source->PlayOneShot(sound->clip, volume);
    // The slot is given back after 70% of the clip, so a 2 second clip frees it after 1.4 seconds
    // while its tail may still sound. A missing clip has length 0.
    co_await engine::WaitSeconds(0.7f * length);
    --sound->simultaneousPlayCount;
}

// ---- spectrum ----

engine::Sequence SoundManager::GetFFTData() {
    while (gameObject().activeInHierarchy()) {
        // The lower bound of 1 prevents a division by zero; the default of 30 waits about 33 ms
        // between samples.
        co_await engine::WaitSeconds(1.0f / static_cast<float>(std::max(1, FFTsamplePerSecond)));
        engine::AudioListener::GetSpectrumData(spectrum, 0, engine::FFTWindow::BlackmanHarris);
        SampleDown();
    }
}

void SoundManager::SampleDown() {
    maxVol = 0;
    // A negative band count gives an empty result, and the loop below then does not run.
    sampleDownData.assign(static_cast<size_t>(std::max(0, numberOfSample)), 0.0f);
    // Bounds the bin index by the spectrum's real size, which may be smaller than 512.
    const int cap = std::min(512, static_cast<int>(spectrum.size()));
    for (int b = 0; b < numberOfSample; ++b) {
        int from = static_cast<int>(std::lround(std::pow(static_cast<double>(b), powerFactor)));
        // Band b covers the bins from b^powerFactor up to, but not including, (b+1)^powerFactor. A
        // factor of 1 gives one bin per band; with 2, band 2 averages bins 4 to 8. The limit is
        // applied before the cast so that a huge power cannot overflow the int. Also with 2, band
        // 22 ends at 512 instead of 529, and band 23 would start past the limit and stay empty.
        int to = static_cast<int>(std::min(std::pow(static_cast<double>(b + 1), powerFactor), static_cast<double>(cap)));
        from = std::max(0, from);
        // A band without bins would divide 0 by 0: it reads as silence instead.
        float mean = 0;
        if (to > from) {
            float sum = 0;
            for (int i = from; i < to; ++i) sum += spectrum[static_cast<size_t>(i)];
            mean = sum / static_cast<float>(to - from);
        }
        sampleDownData[static_cast<size_t>(b)] = mean;
        maxVol = std::max(maxVol, mean);
    }
}

}  // namespace MyGame
