#include "engine/audio/SoundOutput.h"

#include <vector>

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/System.h"
#include "engine/audio/BufferSchedule.h"
#include "engine/audio/TripleBuffer.h"

namespace pulselane {
namespace {

class SilentOutput final : public SoundOutput {
 public:
  explicit SilentOutput(std::function<double()> clock) : clock_(std::move(clock)) {}

  double Now() override { return clock_(); }
  void Play(std::span<const Voice>) override {}

 private:
  std::function<double()> clock_;
};

void IgnoreAlsaComplaint(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                         const char* /*format*/, ...) {}

/// Without a sound card ALSA prints a dozen lines of its own on stderr, and SDL's error text already says in the one
/// warning what went wrong. SDL loads the library at run time as well, and so shares the copy that is set up here.
void QuietAlsa() {
  [[maybe_unused]] static const bool quiet = [] {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // kept for the process's life
    const auto setHandler =
        library ? reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler")) : nullptr;
    return setHandler && setHandler(&IgnoreAlsaComplaint) == 0;
  }();
}

/// SDL's audio subsystem, for as long as this lives.
struct AudioSubsystem {
  AudioSubsystem() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw IoError(SDL_GetError());
  }
  AudioSubsystem(const AudioSubsystem&) = delete;
  ~AudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

/// Mixes on SDL's audio thread. Its timeline is the steady clock, from the moment at which the device opened.
class DeviceOutput final : public SoundOutput {
 public:
  DeviceOutput() {
    const SDL_AudioSpec wanted{.freq = 44100,
                               .format = AUDIO_F32SYS,
                               .channels = 2,
                               .samples = 512,
                               .callback = &DeviceOutput::OnBufferDue,
                               .userdata = this};
    SDL_AudioSpec obtained;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) throw IoError(SDL_GetError());
    sampleRate_ = obtained.freq;
    openedAt_ = SteadySeconds();
    SDL_PauseAudioDevice(device_, 0);
  }

  ~DeviceOutput() override { SDL_CloseAudioDevice(device_); }

  double Now() override { return SteadySeconds() - openedAt_; }

  void Play(std::span<const Voice> voices) override {
    voices_.Draft().assign(voices.begin(), voices.end());
    voices_.Publish();
  }

 private:
  static void OnBufferDue(void* self, Uint8* bytes, int size) {
    static_cast<DeviceOutput*>(self)->Fill({reinterpret_cast<float*>(bytes), size / sizeof(float)});
  }

  void Fill(std::span<float> stereo) {
    const auto stretch = schedule_.Next(Now(), static_cast<int>(stereo.size() / 2), sampleRate_);
    MixVoices(voices_.Latest(), stretch.Start, stretch.FramesPerSecond, stereo);
  }

  AudioSubsystem subsystem_;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  TripleBuffer<std::vector<Voice>> voices_;
  double openedAt_ = 0;
  BufferSchedule schedule_;  // Audio thread only.
};

}  // namespace

std::unique_ptr<SoundOutput> MakeSilentOutput(std::function<double()> clock) {
  return std::make_unique<SilentOutput>(std::move(clock));
}

std::unique_ptr<SoundOutput> OpenSoundDevice() {
  try {
    return std::make_unique<DeviceOutput>();
  } catch (const IoError& error) {
    Debug::LogWarning(fmt::format("No sound device ({}); playing on in silence.", error.what()));
    return MakeSilentOutput([start = SteadySeconds()] { return SteadySeconds() - start; });
  }
}

}  // namespace pulselane
