#include "engine/audio/SoundOutput.h"

#include <vector>

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/System.h"
#include "engine/audio/BufferSchedule.h"
#include "engine/audio/SoundDevice.h"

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

/// An open SDL device. It mixes on SDL's audio thread, bent to the output's timeline from the moment at which it
/// opened.
class SdlDevice final : public SoundDevice {
 public:
  SdlDevice(std::shared_ptr<AudioSubsystem> subsystem, SoundFeed& feed)
      : subsystem_(std::move(subsystem)), feed_(feed), schedule_(feed.Now()) {
    const SDL_AudioSpec wanted{.freq = 44100,
                               .format = AUDIO_F32SYS,
                               .channels = 2,
                               // 23 ms: a busy machine that is late with a buffer of half that leaves gaps.
                               .samples = 1024,
                               .callback = &SdlDevice::OnBufferDue,
                               .userdata = this};
    SDL_AudioSpec obtained;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) throw IoError(SDL_GetError());
    sampleRate_ = obtained.freq;
    SDL_PauseAudioDevice(device_, 0);
  }

  ~SdlDevice() override { SDL_CloseAudioDevice(device_); }

  // SDL goes on calling back a device whose server has gone, with silence, and says it has stopped. A server that
  // hangs is not lost: its device plays on when it goes on.
  bool IsLost() const override { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

 private:
  static void OnBufferDue(void* self, Uint8* bytes, int size) {
    static_cast<SdlDevice*>(self)->Fill({reinterpret_cast<float*>(bytes), size / sizeof(float)});
  }

  void Fill(std::span<float> stereo) {
    const auto stretch = schedule_.Next(feed_.Now(), static_cast<int>(stereo.size() / 2), sampleRate_);
    feed_.Mix(stretch.Start, stretch.FramesPerSecond, stereo);
  }

  std::shared_ptr<AudioSubsystem> subsystem_;
  SoundFeed& feed_;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  BufferSchedule schedule_;  // Audio thread only.
};

}  // namespace

std::unique_ptr<SoundOutput> MakeSilentOutput(std::function<double()> clock) {
  return std::make_unique<SilentOutput>(std::move(clock));
}

std::unique_ptr<SoundOutput> OpenSoundDevice() {
  const auto clock = [start = SteadySeconds()] { return SteadySeconds() - start; };
  std::shared_ptr<AudioSubsystem> subsystem;
  try {
    subsystem = std::make_shared<AudioSubsystem>();
  } catch (const IoError& error) {
    Debug::LogWarning(fmt::format("No sound device ({}); playing on in silence.", error.what()));
    return MakeSilentOutput(clock);
  }
  // Opening again after a loss happens off the main thread, which SDL allows for its audio devices.
  return MakeDeviceOutput(clock, [subsystem](SoundFeed& feed) { return std::make_unique<SdlDevice>(subsystem, feed); });
}

}  // namespace pulselane
