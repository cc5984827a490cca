#include "engine/host/DesktopHost.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <SDL.h>
#include <fmt/format.h>
#include <pthread.h>

#include "base/System.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlWindow.h"

namespace pulselane {
namespace {

constexpr Vector2 kDefaultSize{Host::kDefaultWidth, Host::kDefaultHeight};
constexpr int kDefaultFrameRate = 60;

}  // namespace

/// Notes SIGINT and SIGTERM for as long as it lives. The main thread blocks both, so that the threads that start
/// later (the software renderer's, the sound driver's) inherit that, and takes them from the queue every frame. Left
/// to the kernel, a signal could go to one of those threads and wait there for good under a sanitizer, which hands
/// signals over only when a thread next calls into the C library.
class DesktopHost::QuitSignals {
 public:
  QuitSignals() {
    received_ = false;
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    // Threads that are already running may still take one, and note it.
    onInterrupt_ = std::signal(SIGINT, Note);
    onTerminate_ = std::signal(SIGTERM, Note);
    pthread_sigmask(SIG_BLOCK, &signals_, &mask_);
  }
  ~QuitSignals() {
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    std::signal(SIGINT, onInterrupt_);
    std::signal(SIGTERM, onTerminate_);
  }
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  bool Received() {
    const timespec now{};
    while (sigtimedwait(&signals_, nullptr, &now) > 0) received_ = true;
    return received_;
  }

 private:
  static void Note(int) { received_ = true; }

  static inline std::atomic<bool> received_ = false;
  sigset_t signals_{};
  sigset_t mask_{};
  void (*onInterrupt_)(int) = nullptr;
  void (*onTerminate_)(int) = nullptr;
};

DesktopHost::DesktopHost(const std::string& title)
    : signals_(std::make_unique<QuitSignals>()), window_(GlWindow::Open(title, kDefaultSize)) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetWindowMinimumSize(window_->Native(), kDefaultWidth / 4, kDefaultHeight / 4);
  SDL_StartTextInput();
  FitScreen();
  ChooseFramePeriod();
}

DesktopHost::~DesktopHost() = default;

double DesktopHost::Now() const { return SteadySeconds(); }

void DesktopHost::PollEvents(Application& application) {
  if (signals_->Received()) application.Quit();
  for (SDL_Event event; SDL_PollEvent(&event);) {
    switch (event.type) {
      case SDL_QUIT: application.Quit(); break;
      case SDL_WINDOWEVENT: OnWindowEvent(event, application); break;
      default: OnInputEvent(event);
    }
  }
}

void DesktopHost::Present() {
  ShowFrame();
  WaitForNextFrame();
}

void DesktopHost::ShowFrame() {
  if (minimised_) return;
  Renderer::Get().DrawToWindow(screenCorner_);
  SDL_GL_SwapWindow(window_->Native());
}

void DesktopHost::FitScreen() {
  glm::ivec2 window, surface;
  SDL_GetWindowSize(window_->Native(), &window.x, &window.y);
  SDL_GL_GetDrawableSize(window_->Native(), &surface.x, &surface.y);
  windowSize_ = glm::max(window, 1);
  surfaceSize_ = glm::max(surface, 1);
  const Vector2 scales = surfaceSize_ / kDefaultSize;
  screenSize_ = glm::max(glm::round(kDefaultSize * std::min(scales.x, scales.y)), 1.0f);
  screenCorner_ = glm::floor((surfaceSize_ - screenSize_) / 2.0f);
}

// Some drivers accept vsync and never wait, so the loop always has a deadline too. Beside vsync it runs a little
// fast, and so never delays a swap that does wait.
void DesktopHost::ChooseFramePeriod() {
  SDL_DisplayMode mode{};
  SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_->Native()), &mode);
  const bool vsync = SDL_GL_SetSwapInterval(1) == 0 && mode.refresh_rate > 0;
  framePeriod_ = SteadyClock::duration(std::chrono::seconds(1)) / (vsync ? mode.refresh_rate + 1 : kDefaultFrameRate);
}

void DesktopHost::WaitForNextFrame() {
  nextFrame_ = std::max(nextFrame_ + framePeriod_, SteadyClock::now());
  std::this_thread::sleep_until(nextFrame_);
}

void DesktopHost::OnWindowEvent(const SDL_Event& event, Application& application) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: return FitScreen();
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return ChooseFramePeriod();
    case SDL_WINDOWEVENT_FOCUS_GAINED: application.SetFocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: application.SetFocused(false); break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
    default: return;
  }
  application.SetPaused(PauseReason::Background, minimised_ || !application.IsFocused());
}

void DesktopHost::OnInputEvent(const SDL_Event& event) {
  Input& input = Input::Get();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return;
      mouseIsDown_ = event.type == SDL_MOUSEBUTTONDOWN;
      return input.FeedPointer(ToScreen({event.button.x, event.button.y}), mouseIsDown_);
    case SDL_MOUSEMOTION:
      // While a finger is the primary pointer, a nudge of the mouse must not lift it.
      if (!fingers_.empty() && fingers_[Input::kPrimaryPointer]) return;
      return input.FeedPointer(ToScreen({event.motion.x, event.motion.y}), mouseIsDown_);
    case SDL_MOUSEWHEEL: return input.FeedWheel({event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return OnFinger(event);
    case SDL_KEYDOWN: return input.FeedKeyStroke(SDL_GetKeyName(event.key.keysym.sym));
    case SDL_TEXTINPUT: return input.FeedText(event.text.text);
    default: return;
  }
}

void DesktopHost::OnFinger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& touch = event.tfinger;
  const SDL_TouchDeviceType device = SDL_GetTouchDeviceType(touch.touchId);
  if (device == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || device == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) return;

  auto slot = std::find(fingers_.begin(), fingers_.end(), touch.fingerId);
  if (slot == fingers_.end()) slot = std::find(fingers_.begin(), fingers_.end(), std::nullopt);
  if (slot == fingers_.end()) slot = fingers_.emplace(slot);
  const bool down = event.type != SDL_FINGERUP;
  *slot = down ? std::optional(touch.fingerId) : std::nullopt;
  Input::Get().FeedPointer(ToScreen(Vector2(touch.x, touch.y) * windowSize_), down, slot - fingers_.begin());
}

Vector2 DesktopHost::ToScreen(Vector2 point) const {
  return Vector2(point.x, windowSize_.y - point.y) * surfaceSize_ / windowSize_ - screenCorner_;
}

int RunOnDesktop(const std::string& title, ApplicationSettings settings, const std::function<void()>& start) {
  try {
    Application application(std::make_unique<DesktopHost>(title), std::move(settings));
    start();
    application.Run();
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{} cannot run: {}\n", title, error.what());
    return EXIT_FAILURE;
  }
}

}  // namespace pulselane
