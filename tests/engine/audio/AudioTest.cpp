/*
 * Checks sound from decoding a file, through mixing, to the device that plays it. Most tests start
 * sources in a headless application, let simulated time pass and look at the level or position
 * that results, so their numbers are exact and need no hardware. Others call the mixing or the
 * buffer schedule directly with hand-made input. The device tests run real threads, with a
 * simulated device that can vanish or hang or with SDL writing to a file, and therefore wait for a
 * condition instead of stepping time.
 */
#include <atomic>
#include <chrono>
#include <cstring>
#include <numbers>
#include <thread>

#include <gmock/gmock.h>
#include <sndfile.h>

#include "base/files/Files.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/BufferSchedule.h"
#include "engine/audio/LowLatencyAudio.h"
#include "engine/audio/SoundOutput.h"
#include "engine/render/Camera.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/Sounds.h"

namespace pulselane {
namespace {

using namespace std::chrono_literals;

// Levels run from 0 to 1, so this allows about 33 steps of a 16-bit sample.
constexpr double kLevel = 1e-3;
// In seconds, and well below one frame at 44100 Hz, which lasts about 0.000023.
constexpr double kTime = 1e-6;

// Peaks at 0.5, so that two tones together still fit below full scale.
double Sine(double hertz, double time) { return 0.5 * std::sin(2 * std::numbers::pi * hertz * time); }

std::shared_ptr<AudioClip> SineClip(double hertz, int sampleRate = 44100) {
  return std::make_shared<AudioClip>(MakeWave(
      0.25, [hertz](double time) { return Sine(hertz, time); }, sampleRate));
}

// Waits up to 6000 times 5 ms, about 30 seconds, for other threads. The condition is asked once
// more after it has held, so it must stay true and be harmless to repeat.
bool Eventually(const std::function<bool()>& condition) {
  for (int tries = 0; tries < 6000 && !condition(); ++tries) std::this_thread::sleep_for(5ms);
  return condition();
}

class Audio : public testing::Test {
 protected:
  Handle<AudioSource> Play(std::shared_ptr<AudioClip> clip) {
    const auto source = app.Add<AudioSource>();
    source->SetClip(std::move(clip));
    source->Play();
    return source;
  }
  // One single frame of that length, not many short ones.
  void Pass(double seconds) { app.Step(1, seconds); }

  HeadlessApp app;
};

TEST(AudioClip, DecodesWavSampleForSample) {
  // The extremes 32767 and -32768 are included because a detour through another sample type tends
  // to lose or wrap them.
  for (const Waveform& wave : {Waveform{8000, 1, {0, 32767, -32768, -1}}, Waveform{96000, 2, {1, -2, 300, -400}}}) {
    const Waveform decoded = Waveform::Decode(AsBytes(WavFile(wave)));
    EXPECT_EQ(decoded.SampleRate, wave.SampleRate);
    EXPECT_EQ(decoded.Channels, wave.Channels);
    EXPECT_EQ(decoded.Samples, wave.Samples);
  }
}

TEST(AudioClip, DecodesMp3InTimeAndWithoutWrappingItsPeaks) {
  // The sine would reach 2 and is cut to 1, which gives flat tops at full scale. A lossy codec
  // overshoots there, and an overshoot that wraps would turn a peak into its opposite.
  const Waveform original = MakeWave(0.25, [](double time) { return std::clamp(4 * Sine(220, time), -1.0, 1.0); });
  const TemporaryFolder folder;
  SF_INFO format{.samplerate = 44100, .channels = 1, .format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III};
  SNDFILE* file = sf_open((folder / "loud.mp3").c_str(), SFM_WRITE, &format);
  sf_write_short(file, original.Samples.data(), original.FrameCount());
  sf_close(file);

  const Waveform decoded = Waveform::Decode(ReadFileBytes(folder / "loud.mp3"));
  // MP3 codes blocks of 1152 samples and 11025 is no multiple of that, so the padding must have
  // been trimmed.
  ASSERT_EQ(decoded.FrameCount(), original.FrameCount());
  // The ends are left out, where the codec is least exact. On the steep flanks neighbouring
  // samples differ by about 2050, so a shift of a single frame would exceed 1500 as well.
  for (int i = 500; i < 10000; ++i) ASSERT_NEAR(decoded.Samples[i], original.Samples[i], 1500) << i;
}

TEST(AudioClip, RefusesWhatItCannotPlay) {
  // Among these are a header cut off after 30 of its usual 44 bytes, a file without samples, one
  // with three channels and one with a sample rate of zero.
  const std::string files[] = {"",
                               "<html>Not found</html>",
                               WavFile({8000, 1, {1, 2}}).substr(0, 30),
                               WavFile({8000, 1, {}}),
                               WavFile({8000, 3, {1, 2, 3}}),
                               WavFile({0, 1, {1}})};
  for (const std::string& file : files) EXPECT_THROW(AudioClip::Decode(AsBytes(file)), FormatError) << file.size();
}

TEST_F(Audio, PlaysAnySampleRateAtAnyPitch) {
  const struct {
    int rate;
    float pitch;
  } cases[] = {{44100, 1}, {22050, 1}, {48000, 1}, {44100, 2}, {16000, 0.5f}};
  for (const auto& [rate, pitch] : cases) {
    const auto source = Play(SineClip(440, rate));
    source->SetPitch(pitch);
    Pass(0.05);
    // Left and right alternate, so 400 values are 200 frames and i / 2 is the frame.
    std::vector<float> mixed(400);
    Mixer::Get().Peek(mixed);
    for (size_t i = 0; i < mixed.size(); ++i) {
      ASSERT_NEAR(mixed[i], Sine(440 * pitch, 0.05 + (i / 2) / 44100.0), kLevel) << rate << " Hz, sample " << i;
    }
    // Otherwise the next case would be summed with this one.
    source->Stop();
  }
}

TEST(Voice, StartsAndEndsOnTheExactFrameOrLoopsWithoutAGap) {
  // Two stereo frames at 4 Hz: 8192 is a level of 0.25 and 16384 one of 0.5. Mixing from second 1
  // at 4 frames a second gives frames at 1, 1.25, 1.5, 1.75 and 2, so a start at 1.25 leaves the
  // first silent and the sound fills the next two.
  Voice voice{.Wave = std::make_shared<Waveform>(Waveform{4, 2, {8192, -8192, 16384, -16384}}),
              .StartTime = 1.25,
              .AnchorTime = 1.25};
  std::vector<float> mixed(10);
  MixVoices({&voice, 1}, 1, 4, mixed);
  EXPECT_THAT(mixed, testing::ElementsAre(0, 0, 0.25, -0.25, 0.5, -0.5, 0, 0, 0, 0));
  voice.Loop = true;
  MixVoices({&voice, 1}, 1, 4, mixed);
  EXPECT_THAT(mixed, testing::ElementsAre(0, 0, 0.25, -0.25, 0.5, -0.5, 0.25, -0.25, 0.5, -0.5));
}

TEST_F(Audio, SumsSourcesByVolumeAndClipsAtFullScale) {
  const auto first = Play(SteadyClip(1, 0.8));
  const auto second = Play(SteadyClip(1, 0.4));
  // 0.8 and 0.4 would make 1.2.
  EXPECT_EQ(HeardLevel(), 1);
  first->SetVolume(0.25f);
  // 0.8 * 0.25 + 0.4 = 0.6.
  EXPECT_NEAR(HeardLevel(), 0.6, kLevel);
  second->SetMute(true);
  Pass(0.5);
  EXPECT_NEAR(HeardLevel(), 0.2, kLevel);
  // A muted source is silent but moves on all the same.
  EXPECT_NEAR(second->Time(), 0.5, kTime);
  Destroy(first->GetSceneObject());
  app.Step();
  EXPECT_EQ(HeardLevel(), 0);
}

TEST_F(Audio, PositionFollowsPauseSeekPitchAndLoop) {
  const auto source = Play(SteadyClip(2));
  Pass(0.5);
  source->Pause();
  Pass(5);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(HeardLevel(), 0);
  EXPECT_NEAR(source->Time(), 0.5, kTime);

  source->Resume();
  Pass(0.25);
  source->SetPitch(2);
  Pass(0.25);
  // 0.5 before the pause, 0.25 at normal speed and 0.25 at double speed make 1.25; the five paused
  // seconds add nothing.
  EXPECT_NEAR(source->Time(), 1.25, kTime);

  source->SetLoop(true);
  source->SetTime(1.75);
  Pass(0.25);
  // At double speed 1.75 becomes 2.25, which is 0.25 into the second round of a clip of two
  // seconds.
  EXPECT_NEAR(source->Time(), 0.25, kTime);

  // Play on a source that is already playing starts over, whereas a position set while it is
  // stopped is where the next Play begins.
  source->Play();
  EXPECT_EQ(source->Time(), 0);
  source->Stop();
  source->SetTime(1);
  source->Play();
  EXPECT_NEAR(source->Time(), 1, kTime);
}

TEST_F(Audio, APauseGoesOnFromTheSampleAtWhichItFellSilentAndFadesBothWays) {
  // Stereo: the left side counts the frames, the right holds one level, so that the ratio tells each frame apart
  // whatever the fade.
  Waveform counting{44100, 2};
  // The count starts again at 30000 to stay within 16 bits.
  for (int frame = 0; frame < 2 * 44100; ++frame)
    counting.Samples.insert(counting.Samples.end(), {std::int16_t(frame % 30000), 16384});
  const auto song = app.Add<AudioSource>();
  song->SetClip(std::make_shared<AudioClip>(std::move(counting)));
  SimulatedSoundDevice& device = app.Host().SimulatedDevice();
  constexpr int kBuffer = 256;
  std::vector<float> heard;
  // As a device does, it plays each stretch just after the frame that the pause or the resume came in.
  const auto play = [&](int buffers, const std::function<void()>& atTheStart = {}) {
    for (int buffer = 0; buffer < buffers; ++buffer) {
      app.Step(1, kBuffer / 44100.0);
      if (buffer == 0 && atTheStart) atTheStart();
      std::vector<float> stereo(2 * kBuffer);
      device.PlayNext(stereo);
      heard.insert(heard.end(), stereo.begin(), stereo.end());
    }
  };
  play(1, [&] { song->Play(); });
  play(40);
  // Each pause lasts one buffer longer than the one before, so that they do not all follow the
  // same pattern.
  for (int pause = 0; pause < 3; ++pause) {
    play(20 + pause, [&] { song->Pause(); });
    play(30, [&] { song->Resume(); });
  }

  std::optional<int> last;
  float loudest = 0;
  int heardFrames = 0;
  for (std::size_t i = 0; i + 1 < heard.size(); i += 2) {
    // Too quiet for a ratio that can be trusted, and zero could not be divided by.
    if (std::abs(heard[i + 1]) < 1e-4f) continue;
    // A fade scales both sides alike and cancels out. Frame 1200 at half volume is about 0.0183 on
    // the left and 0.25 on the right, and their ratio times 16384 is 1200 again.
    const int frame = static_cast<int>(std::lround(heard[i] / heard[i + 1] * 16384));
    if (last) {
      // The remainder lets the count go from 29999 to 0: (0 - 29999 + 30000) % 30000 is 1.
      ASSERT_EQ((frame - *last + 30000) % 30000, 1) << "no frame is skipped or heard twice, at " << i / 2;
    }
    last = frame;
    // Compares the right side with that of the frame before. The first heard frame is left out, as
    // it may have none before it.
    if (++heardFrames > 1) loudest = std::max(loudest, std::abs(heard[i + 1] - heard[i - 1]));
  }
  EXPECT_GT(heardFrames, 100 * kBuffer);
  EXPECT_LT(loudest, 0.02f) << "a step from full level to silence clicks";
  EXPECT_NEAR(song->Time(), heardFrames / 44100.0, 2.0 / 44100) << "the position keeps with what was heard";
}

TEST_F(Audio, ASeekIsHeardAtFullLevelWhetherOrNotThereWasAPauseBefore) {
  for (const bool paused : {false, true}) {
    const auto source = Play(SteadyClip(5));
    Pass(0.5);
    if (paused) {
      source->Pause();
      Pass(0.5);
      source->Resume();
    }
    Pass(1);
    // The seek comes long after any resume, and the level is taken at once, with no time for a
    // fade to pass.
    source->SetTime(0.25);
    EXPECT_NEAR(HeardLevel(), 0.5, kLevel) << (paused ? "after a pause" : "without one");
    source->Stop();
  }
}

TEST_F(Audio, ASoundPlayedAlongAnotherBeginsOnItsSampleAndHoldsWithIt) {
  const auto song = Play(SteadyClip(10, 0.1));
  const auto hit = app.Add<AudioSource>();
  hit->SetClip(SteadyClip(0.5, 0.4));
  // In seconds from now: when the hit is first heard over the song.
  const auto heardIn = [] {
    // One second of stereo, so a hit that starts later than that gives -1.
    std::vector<float> mixed(2 * 44100);
    Mixer::Get().Peek(mixed);
    // The song alone is at 0.1 and the hit at 0.4, so anything above 0.3 means that the hit has
    // begun.
    const auto loud = std::ranges::find_if(mixed, [](float sample) { return sample > 0.3f; });
    return loud == mixed.end() ? -1.0 : static_cast<double>((loud - mixed.begin()) / 2) / 44100;
  };
  Pass(1);
  // The song stands at second 1. A time ahead of it is waited for, while the present or a time
  // gone by starts the hit at once.
  const struct { double songTime, heardIn; } cases[] = {{1.25, 0.25}, {1.999, 0.999}, {1, 0}, {0.5, 0}};
  for (const auto& [songTime, expected] : cases) {
    hit->PlayAlong(*song, songTime);
    EXPECT_NEAR(heardIn(), expected, 1.0 / 44100) << songTime;
    // A hit that is still waiting counts as playing, at position 0.
    EXPECT_TRUE(hit->IsPlaying());
    EXPECT_EQ(hit->Time(), 0);
  }

  hit->PlayAlong(*song, 1.5);
  Pass(0.2);
  song->Pause();
  hit->Pause();
  Pass(3);
  EXPECT_EQ(HeardLevel(), 0);
  song->Resume();
  hit->Resume();
  // The song had got to 1.2 of 1.5, and the three seconds of the pause do not count.
  EXPECT_NEAR(heardIn(), 0.3, 1.0 / 44100) << "it waits out what was left when the song paused";

  song->Stop();
  hit->PlayAlong(*song, 5);
  EXPECT_NEAR(heardIn(), 0, 1.0 / 44100) << "without a song to keep to";
}

TEST_F(Audio, ASoundThatHasRunOutStaysOver) {
  const auto source = Play(SteadyClip(1));
  Pass(1.01);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
  source->SetLoop(true);
  // Neither looping nor resuming brings back a sound that has ended; here, just past the end of a
  // one-second clip.
  source->Resume();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Audio, EverythingHoldsWhileTheApplicationIsPaused) {
  // The level of this clip equals its time in seconds, so the mix shows how far it has got.
  const auto early = Play(std::make_shared<AudioClip>(MakeWave(
      1, [](double time) { return time; }, 8000)));
  Pass(0.25);
  app->SetPaused(PauseReason::Background, true);
  Pass(3);
  // Started during the pause, so it must begin when the pause ends and not three seconds in.
  const auto late = Play(SteadyClip(1, 0.1));
  Pass(3);
  EXPECT_EQ(HeardLevel(), 0);
  EXPECT_TRUE(early->IsPlaying());

  app->SetPaused(PauseReason::Background, false);
  Pass(0.25);
  EXPECT_NEAR(early->Time(), 0.5, kTime);
  EXPECT_NEAR(late->Time(), 0.25, kTime);
  // 0.5 from the ramp at half a second, and 0.1 from the late clip.
  EXPECT_NEAR(HeardLevel(), 0.6, kLevel);
}

TEST_F(Audio, InACrowdTheLowestPriorityNumbersAreHeard) {
  const auto loud = Play(SteadyClip(2, 0.5));
  loud->SetPriority(200);
  // These are silent but fill every voice, and they come before priority 200. The loud clip is
  // therefore heard only once its number is lower than theirs.
  for (size_t i = 0; i < SoundOutput::kMaxVoices; ++i) Play(SteadyClip(1, 0));
  EXPECT_EQ(HeardLevel(), 0);
  loud->SetPriority(0);
  EXPECT_NEAR(HeardLevel(), 0.5, kLevel);
  loud->SetPriority(200);
  Pass(1.5);
  // The silent clips lasted one second and have freed their voices; the loud one, of two seconds,
  // takes one up again.
  EXPECT_NEAR(HeardLevel(), 0.5, kLevel);
}

TEST_F(Audio, SpatialSoundComesFromItsObject) {
  app.Add<Camera>();
  const auto source = Play(SteadyClip(1, 0.8));
  // Level falls with distance: 0.8 at 4 units ahead gives 0.2, and at 2 units to the right 0.4 on
  // that side alone. Half a blend lies midway between the flat and the spatial level: to the left,
  // (0.8 + 0.4) / 2 = 0.6 and (0.8 + 0) / 2 = 0.4. At distance zero the level stays at 0.8.
  const struct {
    Vector3 at;
    float blend, left, right;
  } cases[] = {{{0, 0, 4}, 1, 0.2f, 0.2f},
               {{2, 0, 0}, 1, 0, 0.4f},
               {{-2, 0, 0}, 0.5f, 0.6f, 0.4f},
               {{9, 0, 0}, 0, 0.8f, 0.8f},
               {{}, 1, 0.8f, 0.8f}};
  for (const auto& [at, blend, left, right] : cases) {
    source->GetTransform()->SetPosition(at);
    source->SetSpatialBlend(blend);
    EXPECT_NEAR(HeardLevel(0), left, kLevel) << at;
    EXPECT_NEAR(HeardLevel(1), right, kLevel) << at;
  }
}

TEST_F(Audio, SpectrumShowsEachToneInItsBand) {
  // 64 bands share the 22050 Hz below half the sample rate, about 344.5 Hz each. Tones at whole
  // multiples fall on the centre of a band.
  constexpr double kBandHertz = 44100.0 / 128;
  const auto low = Play(SineClip(8 * kBandHertz));
  Play(SineClip(40 * kBandHertz));
  std::vector<float> bands(64);
  using enum SpectrumWindow;
  for (const auto window : {Rectangular, Triangle, Hamming, Hann, Blackman, BlackmanHarris}) {
    Mixer::Get().GetSpectrumData(bands, 0, window);
    EXPECT_NEAR(bands[8], 0.5, 0.01);
    EXPECT_NEAR(bands[40], 0.5, 0.01);
    EXPECT_NEAR(bands[24], 0, 0.01);
    // A whole number of periods fits the stretch, so without shaping nothing spills over. The
    // other windows widen the tone into the neighbouring band.
    EXPECT_EQ(bands[9] > 0.1, window != Rectangular);
  }
  low->GetSpectrumData(bands, 1, Hann);
  EXPECT_NEAR(bands[8], 0.5, 0.01);
  // The spectrum of one source leaves the other tone out, though both are playing.
  EXPECT_NEAR(bands[40], 0, 0.01);
  EXPECT_THROW(low->GetSpectrumData(bands, 2, Hann), ArgumentOutOfRangeError);
}

TEST_F(Audio, LowLatencySourcesPlayWithoutASceneObject) {
  LowLatencyAudio& audio = LowLatencyAudio::Get();
  LowLatencyClip clip = audio.Load(SteadyClip(2));
  // A source has to be acquired first; one that is merely constructed cannot play.
  EXPECT_THROW(LowLatencySource().Play(clip), InvalidOperationError);

  const LowLatencySource source = audio.AcquireSource();
  source.Play(clip);
  source.SetPlaybackTime(1);
  for (int i = 0; i < 20; ++i) audio.AcquireSource().Stop();  // none of them is the busy one
  // Unloading forbids new starts but lets what is already playing go on, from 1 to 1.5 seconds.
  clip.Unload();
  Pass(0.5);
  EXPECT_NEAR(source.PlaybackTime(), 1.5, kTime);
  EXPECT_NEAR(HeardLevel(), 0.5, kLevel);
  EXPECT_THROW(source.Play(clip), InvalidOperationError);
}

TEST_F(Audio, ALostDeviceIsSaidOnceAndOpenedAgainOffTheMainThreadWhereTheSoundHasGot) {
  SimulatedSoundDevice& device = app.Host().SimulatedDevice();
  const double start = app.Host().Now();
  // A ramp over ten seconds, so the level times ten gives the place in the song.
  const auto song = Play(std::make_shared<AudioClip>(MakeWave(
      10, [](double time) { return time / 10; }, 8000)));
  song->SetLoop(true);
  const auto heardAt = [&] {  // seconds into the song, as the device plays it
    float frame[2];
    device.Listen(frame);
    return frame[0] * 10.0;
  };
  Pass(1);
  EXPECT_NEAR(heardAt(), 1, 0.01);

  const int opened = device.Tries();
  device.SetPresent(false);
  app.Step();
  EXPECT_EQ(heardAt(), 0);
  const double lostAt = app.Host().Now();
  // Three more tries must fail, which shows that they are spaced out and that the loss is logged
  // once and not with each try.
  ASSERT_TRUE(app.StepUntil([&] { return device.Tries() >= opened + 3; }, 30));
  EXPECT_GE(app.Host().Now() - lostAt, 6) << "a few seconds between tries";
  EXPECT_THAT(app.Log.Warnings(), testing::ElementsAre("Lost the sound device; playing on in silence."));

  // Set before the device returns, so that the next try gets stuck instead of succeeding.
  device.SetHanging(true);
  device.SetPresent(true);
  ASSERT_TRUE(app.StepUntil([&] { return device.Tries() >= opened + 4; }, 30));
  app.Step(60);
  EXPECT_FALSE(device.IsOpen()) << "frames go on while opening hangs";
  device.SetHanging(false);
  ASSERT_TRUE(app.StepUntil([&] { return !app.Log.Messages().empty(); }));

  EXPECT_THAT(app.Log.Messages(), testing::ElementsAre("The sound device is back."));
  EXPECT_EQ(app.Log.Warnings().size(), 1u);
  // The song loops every ten seconds, hence the remainder.
  EXPECT_NEAR(song->Time(), std::fmod(app.Host().Now() - start, 10), kTime) << "it has played on in silence";
  EXPECT_NEAR(heardAt(), song->Time(), 0.01);
}

TEST_F(Audio, ADeviceOpenedAgainPlaysOnFromThePresent) {
  SimulatedSoundDevice& device = app.Host().SimulatedDevice();
  const auto song = Play(std::make_shared<AudioClip>(MakeWave(
      10, [](double time) { return time / 10; }, 8000)));
  song->SetLoop(true);
  // Seconds into the song, of the first sample of the next buffer that the device plays.
  const auto playedNext = [&] {
    std::vector<float> stereo(2 * 256);
    device.PlayNext(stereo);
    return stereo[0] * 10.0;
  };
  Pass(1);
  // The device plays one buffer behind the clock, about 0.006 seconds.
  EXPECT_NEAR(playedNext(), 1 - 256 / 44100.0, 0.01);
  device.SetPresent(false);
  app.Step();
  // The first try was the opening at the start, so a second one means that reopening has failed at
  // least once.
  ASSERT_TRUE(app.StepUntil([&] { return !device.IsOpen() && device.Tries() >= 2; }, 30));
  device.SetPresent(true);
  ASSERT_TRUE(app.StepUntil([&] { return device.IsOpen(); }, 30));
  const double time = song->Time();
  EXPECT_NEAR(playedNext(), time - 256 / 44100.0, 0.01) << "not from where the lost one stopped " << time;
}

TEST(BufferSchedule, KeepsWithTheClockAndSkipsOnlyWhatAStallLost) {
  // Over 10000 buffers, about 116 seconds, a device that is off by 0.0005 drifts by about 0.058
  // seconds, which must be made up through the rate without a skip. A stall of 0.008 seconds is
  // shorter than a buffer of 0.0116 and must be absorbed; one of 0.25 costs a single skip.
  const struct {
    double deviceSpeed;
    int burst;
    double stall;
    int skips;
  } cases[] = {{1, 1, 0, 0}, {1.0005, 1, 0, 0}, {0.9995, 4, 0, 0}, {1, 1, 0.008, 0}, {1, 4, 0.25, 1}};
  for (const auto& [deviceSpeed, burst, stall, expectedSkips] : cases) {
    BufferSchedule schedule;
    double due = 0, end = 0;
    int skips = 0;
    for (int buffer = 1; buffer <= 10000; ++buffer) {
      // Buffers of a burst are all asked for at the same moment: with four to a burst, 1 to 4 give
      // 4 and 5 to 8 give 8.
      const int lastOfBurst = (buffer + burst - 1) / burst * burst;
      due = lastOfBurst * 512 / (44100 * deviceSpeed) + (buffer > 5000 ? stall : 0);
      // Wake-ups come 0 to 6 ms late in turn, which must not show as skips.
      const double schedulingDelay = buffer % 7 * 0.001;
      const auto stretch = schedule.Next(due + schedulingDelay, 512, 44100);
      // Compared exactly, so a stretch without a skip has to start at the very value computed here
      // as the end of the one before.
      skips += stretch.Start != end;
      end = stretch.Start + 512 / stretch.FramesPerSecond;
    }
    EXPECT_NEAR(end, due, 0.002) << deviceSpeed << ' ' << stall;
    EXPECT_EQ(skips, expectedSkips) << deviceSpeed << ' ' << stall;
  }
}

TEST(SoundDevice, GetsTheMixedSamples) {
  const TemporaryFolder folder;
  const auto file = folder / "device.raw";
  // SDL's disk driver writes to a file what a device would play. The variables must be set before
  // the device is opened, and as the output is declared after them it closes first.
  const ScopedVariable driver("SDL_AUDIODRIVER", "disk"), target("SDL_DISKAUDIOFILE", file.c_str());
  const auto output = OpenSoundDevice();
  // A looped single sample is the same at every rate: 0.5 on the left and, with the gain, 0.25 on
  // the right.
  const Voice voice{.Wave = std::make_shared<Waveform>(Waveform{8000, 1, {16384}}), .Loop = true, .RightGain = 0.5f};
  output->Play({&voice, 1});

  const float frame[] = {0.5f, 0.25f};
  const std::string_view expected(reinterpret_cast<const char*>(frame), sizeof frame);
  EXPECT_TRUE(Eventually([&] { return ReadFile(file).find(expected) != std::string::npos; }));
}

// What this guards is that the device mixes the published voices on its own thread, with no call from the main thread
// for as long as a frame that stalls takes, and that a streamed song has that much decoded ahead. How large a buffer
// the device asks for is no matter of it: that shows only on a busy machine, where the frames' timing decides it.
TEST(SoundDevice, AStalledMainThreadCostsAStreamedSongNothingForSeconds) {
  const HeadlessApp app;
  const TemporaryFolder folder;
  const auto file = folder / "device.raw";
  const ScopedVariable driver("SDL_AUDIODRIVER", "disk"), target("SDL_DISKAUDIOFILE", file.c_str());
  const Waveform song = Waveform::Open(Mp3File(MakeWave(20, [](double time) { return Sine(440, time); })));
  ASSERT_TRUE(song.Stream);
  // Starts the decoding from the beginning; the wait below ends when enough is ready ahead.
  song.Stream->Follow(0);
  ASSERT_TRUE(Eventually([&] { return !song.Stream->IsDecoding(); }));

  const auto output = OpenSoundDevice();
  const Voice voice{.Wave = std::make_shared<Waveform>(song), .StartTime = output->Now(), .AnchorTime = output->Now()};
  output->Play({&voice, 1});
  // Nothing on this thread moves the song on, as in a frame that takes this long.
  std::this_thread::sleep_for(1500ms);
  const std::string recorded = ReadFile(file);
  // The device is still writing, so the division drops a sample that is only partly there.
  std::vector<float> stereo(recorded.size() / sizeof(float));
  std::memcpy(stereo.data(), recorded.data(), stereo.size() * sizeof(float));

  // Whatever the device wrote before the voice began is silence and does not count.
  const auto first = std::ranges::find_if(stereo, [](float sample) { return sample != 0; });
  int silent = 0, longestSilence = 0;
  for (auto sample = first; sample < stereo.end(); ++sample) {
    silent = *sample == 0 ? silent + 1 : 0;
    longestSilence = std::max(longestSilence, silent);
  }
  EXPECT_GT(stereo.end() - first, 2 * 44100) << "a second of it and more";
  // A sine passes through zero for a moment, so a few zero samples in a row are no gap.
  EXPECT_LT(longestSilence, 8);
}

TEST(SoundDevice, AnOpeningThatHangsHoldsTheEndUpBrieflyAndWhatItOpensLaterIsNotClosed) {
  const auto device = std::make_shared<SimulatedSoundDevice>();
  std::atomic<double> now = 0;
  // The opener shares ownership of the device, because a hanging call may still be using it after
  // the output is gone.
  auto output = MakeDeviceOutput([&] { return now.load(); }, [device](SoundFeed& feed) { return device->Open(feed); });
  ASSERT_TRUE(device->IsOpen());
  device->SetHanging(true);
  device->SetPresent(false);
  output->Update();
  ASSERT_TRUE(Eventually([&] { return device->Tries() == 2; }));
  device->SetPresent(true);
  // Must return although the opening still hangs.
  output.reset();

  device->SetHanging(false);
  ASSERT_TRUE(Eventually([&] { return device->IsOpen(); }));
  // Leaves time for a wrong closing to happen before it is checked.
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(device->IsOpen()) << "the sound library may have ended by now";
}

TEST(SoundDevice, ADeviceThatOpensAfterItsOutputHasEndedIsClosedWhenTheNextOutputBegins) {
  /// Counts the devices that are open.
  class Counted final : public SoundDevice {
   public:
    Counted(std::unique_ptr<SoundDevice> device, std::atomic<int>& open) : device_(std::move(device)), open_(open) {
      ++open_;
    }
    ~Counted() override { --open_; }
    bool IsLost() const override { return device_->IsLost(); }

   private:
    std::unique_ptr<SoundDevice> device_;
    std::atomic<int>& open_;
  };
  const auto device = std::make_shared<SimulatedSoundDevice>();
  const auto open = std::make_shared<std::atomic<int>>(0);
  // Counts only once Open has returned, so a try that hangs is not yet in the number.
  const auto opener = [device, open](SoundFeed& feed) { return std::make_unique<Counted>(device->Open(feed), *open); };
  for (int output = 0; output < 2; ++output) {
    auto hanging = MakeDeviceOutput([] { return 0.0; }, opener);
    device->SetHanging(true);
    device->SetPresent(false);
    hanging->Update();
    // Each round makes three tries: the first opening, the one that hangs and that of the next
    // output. So this waits for 2 and then 5, and the next output brings it to 3 and then 6.
    ASSERT_TRUE(Eventually([&] { return device->Tries() == 3 * output + 2; }));
    device->SetPresent(true);
    hanging.reset();
    device->SetHanging(false);
    ASSERT_TRUE(Eventually([&] { return *open == 1; })) << "the late device is kept open";

    const auto next = MakeDeviceOutput([] { return 0.0; }, opener);
    ASSERT_EQ(device->Tries(), 3 * output + 3);
    EXPECT_EQ(*open, 1) << "only the next output's own";
  }
}

TEST(SoundDevice, WithoutOneTimeStillPasses) {
  // A back end that does not exist, and one that exists but finds no such card.
  const std::pair<const char*, const char*> missing[] = {{"none-such", ""}, {"alsa", "none-such"}};
  for (const auto& [name, card] : missing) {
    const LogCapture log;
    const ScopedVariable driver("SDL_AUDIODRIVER", name), device("AUDIODEV", card);
    testing::internal::CaptureStderr();
    const auto output = OpenSoundDevice();
    // The expression must match all that was captured, so exactly one line may appear and nothing
    // from the back end itself.
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::MatchesRegex("warning: No sound device[^\n]*\n"))
        << name;
    EXPECT_EQ(log.Warnings().size(), 1u) << name;
    const double start = output->Now();
    // The clock has to run without a device, or songs would stand still.
    EXPECT_TRUE(Eventually([&] { return output->Now() > start; })) << name;
  }
}

}  // namespace
}  // namespace pulselane
