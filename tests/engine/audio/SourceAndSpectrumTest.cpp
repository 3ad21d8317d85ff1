/*
 * Checks an audio source attached to a game object, the spectrum calculation, and the listener
 * under the headless backend. The source tests start voices through the component, run frames, and
 * compare its state with the log and the number of active voices. The spectrum test needs no
 * engine and works on a computed sine.
 */
#include "AudioFixture.h"

using engine::AudioEvent;
using engine::AudioPlayerKind;
using engine::AudioSource;
using engine::FFTWindow;

// Gives each test a fresh object with a source and a 0.5 s clip, which is 15 frames.
class SourceTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        WriteClip("SE/move", 0.5);
        obj = engine::GameObject::Create("Speaker");
        source = obj->AddComponent<AudioSource>();
        source->SetClip(engine::AudioClip::Load("SE/move"));
    }
    engine::GameObject* obj = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(SourceTest, PlaysPausesAndEndsOnTheClipsLength) {
    source->SetVolume(0.4f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    const auto* e = Log().Last({AudioEvent::Play, AudioPlayerKind::Source});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->sourceName, "Speaker");
    EXPECT_FLOAT_EQ(e->volume, 0.4f);
    // Six frames are 0.2 s. The pause must not use up any of the clip, so 8 more frames make 14
    // and the one after that ends it at 15.
    eng.Run(6);
    EXPECT_NEAR(source->time(), 0.2f, 1e-5);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    eng.Run(30);
    EXPECT_NEAR(source->time(), 0.2f, 1e-5);
    source->UnPause();
    eng.Run(8);
    EXPECT_TRUE(source->isPlaying());
    eng.Run(1);
    EXPECT_FALSE(source->isPlaying());
    // After the end the time goes back to 0 instead of staying at the clip's length.
    EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(SourceTest, ALoopGoesRoundUntilItIsSwitchedOffThenEndsAtTheClipsEnd) {
    source->SetLoop(true);
    source->Play();
    eng.Run(40);  // 1.33 s: round twice, 0.33 s into the third
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.0 / 3, 1e-5);
    source->SetLoop(false);
    // 40 frames are two rounds of 15 and 10 of the third, so 5 remain once the loop is off.
    eng.Run(4);
    EXPECT_TRUE(source->isPlaying());
    eng.Run(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceTest, OneShotsLayerOverTheClipAndStopEndsThemAll) {
    source->SetVolume(0.5f);
    source->Play();
    // A one-shot's own scale is multiplied by the source's volume: 0.5 * 0.5 = 0.25. It keeps
    // following the source, so raising that to 1 below gives 0.5.
    source->PlayOneShot(engine::AudioClip::Load("SE/move"), 0.5f);
    EXPECT_EQ(engine::AudioSystem::Get().activeVoiceCount(), 2u);
    EXPECT_FLOAT_EQ(Log().Last(AudioEvent::Play)->volume, 0.25f);
    source->SetVolume(1);
    EXPECT_FLOAT_EQ(Log().Last(AudioEvent::Volume)->volume, 0.5f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(engine::AudioSystem::Get().activeVoiceCount(), 0u);
}

TEST_F(SourceTest, SwitchingTheObjectOffOrDestroyingItSilencesIt) {
    source->SetLoop(true);
    source->Play();
    obj->SetActive(false);
    EXPECT_EQ(engine::AudioSystem::Get().activeVoiceCount(), 0u);
    // Cleared so that the count below covers only the play on the inactive object.
    warnings_.clear();
    source->Play();  // an inactive source does not start a voice nothing would stop
    EXPECT_EQ(engine::AudioSystem::Get().activeVoiceCount(), 0u);
    EXPECT_EQ(warnings_.size(), 1u);
    obj->SetActive(true);
    source->Play();
    engine::GameObject::Destroy(obj);
    eng.Run(1);
    EXPECT_EQ(engine::AudioSystem::Get().activeVoiceCount(), 0u);
    // One Stop from switching the object off and one from destroying it; the refused play adds
    // none.
    EXPECT_EQ(Log().Count(AudioEvent::Stop), 2u);
}

TEST(SpectrumMath, ASineOnABinReadsItsAmplitudeThereUnderEveryWindow) {
    constexpr size_t kBins = 512;
    // Exactly 40 cycles fit into the 1024 samples, so the tone falls on a bin and does not leak
    // even without a shaped window.
    constexpr size_t kBin = 40;
    std::vector<float> signal(kBins * 2);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] =
            0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * kBin * static_cast<double>(i) / signal.size()));
    for (auto w : {FFTWindow::Rectangular, FFTWindow::Triangle, FFTWindow::Hamming, FFTWindow::Hanning,
                   FFTWindow::Blackman, FFTWindow::BlackmanHarris}) {
        SCOPED_TRACE(static_cast<int>(w));
        std::vector<float> out(kBins);
        engine::Spectrum::Compute(signal, w, out);
        EXPECT_EQ(std::max_element(out.begin(), out.end()) - out.begin(), static_cast<long>(kBin));
        // Windows lower the signal by different amounts, so reading 0.5 under each of them means
        // that loss is made up for. Twenty bins away the reading has to be close to nothing.
        EXPECT_NEAR(out[kBin], 0.5f, 0.02f);
        EXPECT_LT(out[kBin + 20], 0.01f);
    }
}

TEST_F(AudioFixture, TheHeadlessListenerHearsSilenceAndRefusesABadSize) {
    WriteClip("BGM/title", 1.0);
    engine::MusicPlayer::Get().Play("BGM/title");
    // Filled with 7 so that zeros afterwards prove the call wrote to the whole buffer.
    std::vector<float> spectrum(1024, 7.0f);
    engine::AudioListener::GetSpectrumData(spectrum, 0, FFTWindow::BlackmanHarris);
    EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(), [](float v) { return v == 0; }));
    // 100 is not a power of two, unlike 1024. The buffer is still zeroed, and this call accounts
    // for the single warning.
    std::vector<float> odd(100, 7.0f);
    engine::AudioListener::GetSpectrumData(odd, 0, FFTWindow::BlackmanHarris);
    EXPECT_TRUE(std::all_of(odd.begin(), odd.end(), [](float v) { return v == 0; }));
    EXPECT_EQ(warnings_.size(), 1u);
}
